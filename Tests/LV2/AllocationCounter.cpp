#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool Armed = false;
thread_local std::size_t Allocations = 0;

void Note() {
  if (Armed) ++Allocations;
}

}  // namespace

TAllocationCount::TAllocationCount() {
  Allocations = 0;
  Armed = true;
}

TAllocationCount::~TAllocationCount() { Armed = false; }

std::size_t TAllocationCount::Count() const { return Allocations; }

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

void* operator new(std::size_t Size) {
  Note();
  if (void* p = std::malloc(Size ? Size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t Size) { return operator new(Size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#else

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

void* malloc(std::size_t Size) noexcept {
  Note();
  return __libc_malloc(Size);
}
void* calloc(std::size_t Count, std::size_t Size) noexcept {
  Note();
  return __libc_calloc(Count, Size);
}
void* realloc(void* p, std::size_t Size) noexcept {
  Note();
  return __libc_realloc(p, Size);
}
void* aligned_alloc(std::size_t Alignment, std::size_t Size) noexcept {
  Note();
  return __libc_memalign(Alignment, Size);
}
}

#endif
