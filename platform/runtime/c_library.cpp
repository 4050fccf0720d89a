// The rest of the C library that FreeType, libpng and the compiler's mathematics routines call.
#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" {

// An insertion sort: its one caller sorts a handful of font records.
void qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*)) {
  auto* first = static_cast<uint8_t*>(base);
  for (size_t sorted = 1; sorted < count; ++sorted) {
    for (uint8_t* item = first + sorted * size; item > first && compare(item - size, item) > 0; item -= size) {
      std::swap_ranges(item - size, item, item);
    }
  }
}

int* _errno() {
  static int error;
  return &error;
}

void __mingw_raise_matherr(int, const char*, double, double, double) {}

}  // extern "C"

// The registers that the UEFI calling convention has a callee keep. No frame is unwound on the way back.
asm(R"(
  .text
  .globl _setjmp, longjmp
_setjmp:
  .set slot, 0
  .irp name, rbx, rbp, rdi, rsi, r12, r13, r14, r15
  mov %\name, slot(%rcx)
  .set slot, slot + 8
  .endr
  lea 8(%rsp), %rax
  mov %rax, 64(%rcx)
  mov (%rsp), %rax
  mov %rax, 72(%rcx)
  .irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
  movups %xmm\n, \n * 16(%rcx)
  .endr
  xor %eax, %eax
  ret
longjmp:
  .set slot, 0
  .irp name, rbx, rbp, rdi, rsi, r12, r13, r14, r15
  mov slot(%rcx), %\name
  .set slot, slot + 8
  .endr
  .irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
  movups \n * 16(%rcx), %xmm\n
  .endr
  mov 64(%rcx), %rsp
  mov %edx, %eax
  cmp $1, %eax
  adc $0, %eax
  jmp *72(%rcx)
)");
