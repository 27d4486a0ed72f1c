#include "SignalLevel.h"

#include <algorithm>
#include <cmath>

#include "LevelTrace.h"

namespace {

std::optional<double> Decibels(double Amplitude) {
  const double Level_dB = 20 * std::log10(Amplitude);
  if (!(Level_dB >= kLevelFloor_dB)) return std::nullopt;
  return Level_dB;
}

}  // namespace

void TSignalLevel::Add(const double* Interleaved, std::int64_t Frames) {
  for (std::int64_t I = 0; I < Frames * FChannels; ++I) {
    const double Sample = Interleaved[I];
    if (!std::isfinite(Sample)) continue;
    FPeak = std::max(FPeak, std::abs(Sample));
    FSumOfSquares += Sample * Sample;
    ++FSamples;
  }
}

std::optional<double> TSignalLevel::SamplePeak_dBFS() const { return Decibels(FPeak); }

std::optional<double> TSignalLevel::Rms_dBFS() const {
  return FSamples ? Decibels(std::sqrt(FSumOfSquares / static_cast<double>(FSamples))) : std::nullopt;
}
