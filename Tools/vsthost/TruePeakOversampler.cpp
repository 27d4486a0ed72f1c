#include "TruePeakOversampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kKaiserBeta = 6.0;  // about 63 dB of image rejection

// The interpolation kernel at T samples from its centre (|T| < kTaps / 2):
// exactly 1 at 0 and 0 at the other whole samples, so that phase 0 gives the
// sample itself.
double Kernel(double T) {
  if (T == std::nearbyint(T)) return T == 0 ? 1.0 : 0.0;
  const double Half = TTruePeakOversampler::kTaps / 2.0;
  const double Window = std::cyl_bessel_i(0.0, kKaiserBeta * std::sqrt(1 - (T / Half) * (T / Half))) /
                        std::cyl_bessel_i(0.0, kKaiserBeta);
  return std::sin(std::numbers::pi * T) / (std::numbers::pi * T) * Window;
}

}  // namespace

const TTruePeakOversampler::TCoefficients& TTruePeakOversampler::Coefficients() {
  static const TCoefficients Table = [] {
    TCoefficients Result{};
    // Tap I holds the sample kTaps - 1 - I before the newest; the interval
    // begins at tap kDelay - 1, and phase P lies P / kPhases after it.
    for (int I = 0; I < kTaps; ++I)
      for (int P = 0; P < kPhases; ++P) Result[I][P] = Kernel(kDelay - 1 - I + static_cast<double>(P) / kPhases);
    return Result;
  }();
  return Table;
}

TTruePeakOversampler::TTruePeakOversampler() : FCoefficients(Coefficients()) {}

double TTruePeakOversampler::Push(double Sample) {
  FHistory[FPosition] = FHistory[FPosition + kTaps] = Sample;
  FPosition = (FPosition + 1) % kTaps;
  FPushed = std::min(FPushed + 1, kTaps);
  const double* Samples = &FHistory[FPosition];
  const double Peak = LargestPoint(Samples);
  if (FPushed <= kDelay || FPushed == kTaps) return Peak;
  // The filter still reaches before the stream's first sample: there the
  // stream's mirror image (sample -J is sample J) instead of silence.
  std::array<double, kTaps> Mirrored;
  const int Before = kTaps - FPushed;
  for (int I = 0; I < kTaps; ++I) Mirrored[I] = I < Before ? Samples[2 * Before - I] : Samples[I];
  return std::max(Peak, LargestPoint(Mirrored.data()));
}

double TTruePeakOversampler::LargestPoint(const double* Samples) const {
  std::array<double, kPhases> Points{};
  for (int I = 0; I < kTaps; ++I)
    for (int P = 0; P < kPhases; ++P) Points[P] += FCoefficients[I][P] * Samples[I];
  double Peak = 0;
  for (double Point : Points) Peak = std::max(Peak, std::abs(Point));
  return Peak;
}
