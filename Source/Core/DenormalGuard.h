// Sets flush-to-zero and denormals-are-zero for the lifetime of the guard and
// restores the caller's mode afterwards, so a decaying signal costs no more
// than a loud one. Most hosts' audio threads already run in that mode; the
// guard then only reads the control word, since writing it stalls the
// floating-point pipeline. A no-op where the processor has no such mode switch.
#pragma once

#if defined(__SSE__) || defined(_M_X64) || defined(_M_IX86)
#include <xmmintrin.h>

class TDenormalGuard {
 public:
  TDenormalGuard() : FSaved(_mm_getcsr()) {
    if (!Flushes()) _mm_setcsr(FSaved | kFlushModes);
  }
  ~TDenormalGuard() {
    if (!Flushes()) _mm_setcsr(FSaved);
  }
  TDenormalGuard(const TDenormalGuard&) = delete;
  TDenormalGuard& operator=(const TDenormalGuard&) = delete;

 private:
  static constexpr unsigned kFlushToZero = 0x8000;
  static constexpr unsigned kDenormalsAreZero = 0x0040;
  static constexpr unsigned kFlushModes = kFlushToZero | kDenormalsAreZero;
  bool Flushes() const { return (FSaved & kFlushModes) == kFlushModes; }
  unsigned FSaved;
};
#else
class TDenormalGuard {};
#endif
