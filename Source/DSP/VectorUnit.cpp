#include "DSP/VectorUnit.h"

bool HasVectorUnit(TVectorUnit Unit) {
#if OMBREL_AVX2_VARIANTS
  if (Unit == TVectorUnit::Avx2) {
    __builtin_cpu_init();  // the feature table may not be filled yet while the library's statics run
    return __builtin_cpu_supports("avx2");
  }
  return true;
#else
  return Unit == TVectorUnit::Sse2;
#endif
}

TVectorUnit BestVectorUnit() {
  static const TVectorUnit Best = HasVectorUnit(TVectorUnit::Avx2) ? TVectorUnit::Avx2 : TVectorUnit::Sse2;
  return Best;
}
