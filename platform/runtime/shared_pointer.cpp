// What std::shared_ptr asks of the C++ library, whose own definitions would bring in threads and exceptions.
#include <memory>

// There are no threads, so references are counted with plain arithmetic.
extern "C" {
int _CRT_MT = 0;
}

bool std::_Sp_make_shared_tag::_S_eq(const type_info&) noexcept { return false; }
