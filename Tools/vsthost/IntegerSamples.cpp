#include "IntegerSamples.h"

#include <cmath>

TIntegerSamples::TIntegerSamples(int Bits)
    : FScale(std::ldexp(1.0, Bits - 1)), FLowest(-FScale), FHighest(FScale - 1) {}

std::int64_t TIntegerSamples::Quantise(double* Samples, std::int64_t Count) const {
  std::int64_t Clipped = 0;
  for (std::int64_t I = 0; I < Count; ++I) {
    double Steps = std::isnan(Samples[I]) ? 0.0 : std::nearbyint(Samples[I] * FScale);
    if (Steps > FHighest || Steps < FLowest) {
      Steps = Steps > FHighest ? FHighest : FLowest;
      ++Clipped;
    }
    Samples[I] = Steps / FScale;
  }
  return Clipped;
}
