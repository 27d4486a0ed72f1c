// Sets flush-to-zero and denormals-are-zero for the lifetime of the guard and
// restores the caller's mode afterwards, so a decaying signal costs no more
// than a loud one. A no-op where the processor has no such mode switch.
#pragma once

#if defined(__SSE__) || defined(_M_X64) || defined(_M_IX86)
#include <xmmintrin.h>

class TDenormalGuard {
 public:
  TDenormalGuard() : FSaved(_mm_getcsr()) { _mm_setcsr(FSaved | kFlushToZero | kDenormalsAreZero); }
  ~TDenormalGuard() { _mm_setcsr(FSaved); }
  TDenormalGuard(const TDenormalGuard&) = delete;
  TDenormalGuard& operator=(const TDenormalGuard&) = delete;

 private:
  static constexpr unsigned kFlushToZero = 0x8000;
  static constexpr unsigned kDenormalsAreZero = 0x0040;
  unsigned FSaved;
};
#else
class TDenormalGuard {};
#endif
