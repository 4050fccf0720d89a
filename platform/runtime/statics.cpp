#include "platform/runtime/statics.h"

#include <cstddef>
#include <utility>

namespace {

using Procedure = void (*)();

struct Destructor {
  Procedure run;
  Destructor* next;
};

Destructor* gDestructors;

}  // namespace

// The linker's list: a marker, the constructors from last to first, a null.
extern "C" Procedure __CTOR_LIST__[];

extern "C" int atexit(Procedure destructor) {
  gDestructors = new Destructor{destructor, gDestructors};
  return 0;
}

void RunStaticConstructors() {
  size_t count = 0;
  while (__CTOR_LIST__[count + 1]) ++count;
  for (; count > 0; --count) __CTOR_LIST__[count]();
}

void RunStaticDestructors() {
  while (Destructor* destructor = gDestructors) {
    gDestructors = destructor->next;
    destructor->run();
    delete destructor;
  }
}
