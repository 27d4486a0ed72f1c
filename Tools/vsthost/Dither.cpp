#include "Dither.h"

#include <cmath>

namespace {

constexpr std::uint64_t kSeed = 0x4f6d6272656c4454;  // the first channel's sequence starts here
constexpr std::uint64_t kIncrement = 0x9e3779b97f4a7c15;

// splitmix64: a fast generator whose every 64-bit output is equally likely; a value in [0, 1).
double Uniform(std::uint64_t& State) {
  std::uint64_t Z = State += kIncrement;
  Z = (Z ^ (Z >> 30)) * 0xbf58476d1ce4e5b9;
  Z = (Z ^ (Z >> 27)) * 0x94d049bb133111eb;
  Z ^= Z >> 31;
  return std::ldexp(static_cast<double>(Z >> 11), -53);
}

}  // namespace

// Each channel's generator starts far along from the one before, so that their sequences do not meet.
TDither::TDither(int Bits, int Channels) : FStep(std::ldexp(1.0, 1 - Bits)) {
  for (int C = 0; C < Channels; ++C) FStates.push_back(kSeed + static_cast<std::uint64_t>(C) * (kIncrement << 40));
}

void TDither::Apply(double* Samples, std::int64_t Frames) {
  const std::size_t Channels = FStates.size();
  for (std::int64_t F = 0; F < Frames; ++F)
    for (std::size_t C = 0; C < Channels; ++C) {
      const double First = Uniform(FStates[C]);
      Samples[F * static_cast<std::int64_t>(Channels) + static_cast<std::int64_t>(C)] +=
          (First - Uniform(FStates[C])) * FStep;
    }
}
