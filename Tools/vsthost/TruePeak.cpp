#include "TruePeak.h"

#include <xmmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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

// The larger magnitude; a NaN sample leaves the peak as it is.
[[gnu::always_inline]] inline double Louder(double Peak, double Sample) {
  const double Magnitude = std::abs(Sample);
  return Magnitude > Peak ? Magnitude : Peak;
}

// Maxima run in lanes side by side, as one running maximum would be one long
// chain of compares; the largest value is the same in any order.
constexpr int kLanes = 16;
static_assert(kBlockFrames % kLanes == 0);

__attribute__((target_clones("avx2", "default"))) double SamplePeak(const double* Samples, int Count, double Peak) {
  std::array<double, kLanes> Lanes;
  Lanes.fill(Peak);
  int N = 0;
  for (; N + kLanes <= Count; N += kLanes)
    for (int L = 0; L < kLanes; ++L) Lanes[L] = Louder(Lanes[L], Samples[N + L]);
  for (; N < Count; ++N) Peak = Louder(Peak, Samples[N]);
  for (double Lane : Lanes) Peak = Louder(Peak, Lane);
  return Peak;
}

// Four lanes of a vector unit; the operators work lane by lane, exactly as on one double.
using TFloats = float __attribute__((vector_size(16)));
using TDoubles = double __attribute__((vector_size(32)));
constexpr int kVectors = kLanes / 4;

// Louder() lane by lane, in place (vectors are not passed by value across units).
[[gnu::always_inline]] inline void Raise(TDoubles& Peak, const TDoubles& Sample) {
  const TDoubles Magnitude = Sample < 0 ? -Sample : Sample;
  Peak = Magnitude > Peak ? Magnitude : Peak;
}

// The peak of one phase's outputs for a block, kLanes outputs at a time held
// in registers: each output adds its taps in the order given and is stored as
// a float before it is compared, as in the library. Lanes past the block's
// end sum stale samples of the line and are not compared.
__attribute__((target_clones("avx2", "default"))) double PhasePeak(const double* Line, int Frames, const int* Delays,
                                                                   const double* Coefficients, int Taps, double Peak) {
  TDoubles Lanes[kVectors];
  for (TDoubles& Lane : Lanes) Lane = TDoubles{} + Peak;
  for (int First = 0; First < Frames; First += kLanes) {
    TDoubles Sums[kVectors] = {};
    for (int T = 0; T < Taps; ++T) {
      const double* From = Line + First - Delays[T];
      const double C = Coefficients[T];
      for (int V = 0; V < kVectors; ++V) {
        TDoubles Samples;
        std::memcpy(&Samples, From + 4 * V, sizeof Samples);
        Sums[V] += Samples * C;
      }
    }
    for (int V = 0; V < kVectors; ++V) {
      const TDoubles Stored = __builtin_convertvector(__builtin_convertvector(Sums[V], TFloats), TDoubles);
      if (Frames - First >= kLanes) {
        Raise(Lanes[V], Stored);
        continue;
      }
      for (int L = 0; L < 4 && First + 4 * V + L < Frames; ++L) Peak = Louder(Peak, Stored[L]);
    }
  }
  for (const TDoubles& Lane : Lanes)
    for (int L = 0; L < 4; ++L) Peak = Louder(Peak, Lane[L]);
  return Peak;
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
  FLines.assign(Channels, std::vector<double>(FHistory + kBlockFrames, 0.0));
}

void TTruePeak::Add(const double* Samples, std::int64_t Frames) {
  const TFlushToZero FlushToZero;
  for (std::int64_t Done = 0; Done < Frames; Done += kBlockFrames)
    AddBlock(Samples + Done * FChannels, static_cast<int>(std::min<std::int64_t>(kBlockFrames, Frames - Done)));
}

void TTruePeak::AddBlock(const double* Samples, int Frames) {
  FPeak = SamplePeak(Samples, Frames * FChannels, FPeak);
  for (int C = 0; C < FChannels; ++C) {
    double* Line = FLines[C].data();
    for (int N = 0; N < Frames; ++N) Line[FHistory + N] = static_cast<float>(Samples[N * FChannels + C]);
    for (const TPhase& Phase : FPhases)
      FPeak = PhasePeak(Line + FHistory, Frames, Phase.Delays.data(), Phase.Coefficients.data(),
                        static_cast<int>(Phase.Delays.size()), FPeak);
    std::copy(Line + Frames, Line + Frames + FHistory, Line);
  }
}
