#include "TruePeak.h"

#include <xmmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int kTaps = 49;
constexpr double kLeastCoefficient = 0.000001;  // smaller taps are left out
constexpr int kBlockFrames = 256;

int Oversampling(int SampleRate) { return SampleRate < 96000 ? 4 : SampleRate < 192000 ? 2 : 1; }

// Flush-to-zero (not denormals-are-zero) while it lives, as the library measures.
class TFlushToZero {
 public:
  TFlushToZero() : FSaved(_mm_getcsr()) { _mm_setcsr(FSaved | _MM_FLUSH_ZERO_ON); }
  ~TFlushToZero() { _mm_setcsr(FSaved); }
  TFlushToZero(const TFlushToZero&) = delete;
  TFlushToZero& operator=(const TFlushToZero&) = delete;

 private:
  unsigned FSaved;
};

// One phase's outputs for a block, tap by tap; each output adds its taps in
// the order they are given, whatever the vector unit.
__attribute__((target_clones("avx2", "default"))) void SumTaps(const float* Line, int Frames, const int* Delays,
                                                               const double* Coefficients, int Taps, double* Sums) {
  std::fill(Sums, Sums + Frames, 0.0);
  for (int T = 0; T < Taps; ++T) {
    const float* From = Line - Delays[T];
    const double C = Coefficients[T];
    for (int N = 0; N < Frames; ++N) Sums[N] += static_cast<double>(From[N]) * C;
  }
}

// The larger magnitude; a NaN sample leaves the peak as it is.
[[gnu::always_inline]] inline double Louder(double Peak, double Sample) {
  const double Magnitude = std::abs(Sample);
  return Magnitude > Peak ? Magnitude : Peak;
}

// The peak of Values as Stored holds them, in lanes that vectorise; the
// largest of them is the same in any order.
// Inlined, so that each vector unit's caller vectorises it for itself.
template <typename Stored>
[[gnu::always_inline]] inline double PeakOf(const double* Values, int Count, double Peak) {
  constexpr int kLanes = 8;
  std::array<double, kLanes> Lanes;
  Lanes.fill(Peak);
  int N = 0;
  for (; N + kLanes <= Count; N += kLanes)
    for (int L = 0; L < kLanes; ++L) Lanes[L] = Louder(Lanes[L], static_cast<Stored>(Values[N + L]));
  for (; N < Count; ++N) Peak = Louder(Peak, static_cast<Stored>(Values[N]));
  for (double Lane : Lanes) Peak = Louder(Peak, Lane);
  return Peak;
}

__attribute__((target_clones("avx2", "default"))) double SamplePeak(const double* Samples, int Count, double Peak) {
  return PeakOf<double>(Samples, Count, Peak);
}

// The outputs are stored as floats before the library compares them.
__attribute__((target_clones("avx2", "default"))) double OutputPeak(const double* Sums, int Count, double Peak) {
  return PeakOf<float>(Sums, Count, Peak);
}

}  // namespace

TTruePeak::TTruePeak(int SampleRate, int Channels) : FChannels(Channels) {
  const int Factor = Oversampling(SampleRate);
  if (Factor > 1) {
    FPhases.resize(Factor);
    for (int J = 0; J < kTaps; ++J) {
      const double M = static_cast<double>(J) - static_cast<double>(kTaps - 1) / 2.0;
      double C = 1.0;
      if (std::abs(M) > kLeastCoefficient)
        C = std::sin(M * std::numbers::pi / Factor) / (M * std::numbers::pi / Factor);
      C *= 0.5 * (1 - std::cos(2 * std::numbers::pi * J / (kTaps - 1)));
      if (std::abs(C) <= kLeastCoefficient) continue;
      FPhases[J % Factor].Delays.push_back(J / Factor);
      FPhases[J % Factor].Coefficients.push_back(C);
    }
    FHistory = (kTaps + Factor - 1) / Factor - 1;
  }
  FLines.assign(Channels, std::vector<float>(FHistory + kBlockFrames, 0.0f));
  FSums.resize(kBlockFrames);
}

void TTruePeak::Add(const double* Samples, std::int64_t Frames) {
  const TFlushToZero FlushToZero;
  for (std::int64_t Done = 0; Done < Frames; Done += kBlockFrames)
    AddBlock(Samples + Done * FChannels, static_cast<int>(std::min<std::int64_t>(kBlockFrames, Frames - Done)));
}

void TTruePeak::AddBlock(const double* Samples, int Frames) {
  FPeak = SamplePeak(Samples, Frames * FChannels, FPeak);
  for (int C = 0; C < FChannels; ++C) {
    float* Line = FLines[C].data();
    for (int N = 0; N < Frames; ++N) Line[FHistory + N] = static_cast<float>(Samples[N * FChannels + C]);
    for (const TPhase& Phase : FPhases) {
      SumTaps(Line + FHistory, Frames, Phase.Delays.data(), Phase.Coefficients.data(),
              static_cast<int>(Phase.Delays.size()), FSums.data());
      FPeak = OutputPeak(FSums.data(), Frames, FPeak);
    }
    std::copy(Line + Frames, Line + Frames + FHistory, Line);
  }
}
