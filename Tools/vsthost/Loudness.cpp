#include "Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Host/HostError.h"

namespace {

constexpr int kMode = EBUR128_MODE_I | EBUR128_MODE_S | EBUR128_MODE_TRUE_PEAK;
constexpr double kShortTermWindow_s = 3.0;
constexpr double kAbsoluteGate_LUFS = -70.0, kRelativeGate_LU = -20.0;
constexpr double kLowPercentile = 0.10, kHighPercentile = 0.95;

std::optional<double> Finite(double Value) {
  return std::isfinite(Value) ? std::optional<double>(Value) : std::nullopt;
}

void Check(int Result) {
  if (Result != EBUR128_SUCCESS)
    throw EHostError("loudness measurement failed (libebur128 error " + std::to_string(Result) + ")");
}

// The loudness range of short-term readings taken every 100 ms, as EBU Tech
// 3342 defines it: of the readings above the absolute gate and no more than
// 20 LU below their mean, the spread from the 10th to the 95th percentile.
// libebur128's own range takes a reading a second; ffmpeg and most meters
// take ten, which on a short recording differs by tenths of an LU.
double LoudnessRange(std::vector<double> Readings) {
  std::erase_if(Readings, [](double R) { return R <= kAbsoluteGate_LUFS; });
  if (Readings.empty()) return 0.0;
  double Energy = 0;
  for (double R : Readings) Energy += std::pow(10.0, R / 10);
  const double Gate = 10 * std::log10(Energy / Readings.size()) + kRelativeGate_LU;
  std::erase_if(Readings, [&](double R) { return R < Gate; });
  std::sort(Readings.begin(), Readings.end());
  const auto Percentile = [&](double P) { return Readings[std::lround((Readings.size() - 1) * P)]; };
  return Percentile(kHighPercentile) - Percentile(kLowPercentile);
}

}  // namespace

struct TLoudnessMeter::TState {
  ebur128_state* Library;
  ~TState() { ebur128_destroy(&Library); }
};

TLoudnessMeter::TLoudnessMeter(int SampleRate, int Channels)
    : FChannels(Channels),
      FIntervalFrames(std::llround(SampleRate * kShortTermInterval_s)),
      FFramesLeft(FIntervalFrames) {
  ebur128_state* Library = SampleRate > 0 && Channels > 0 ? ebur128_init(Channels, SampleRate, kMode) : nullptr;
  if (!Library)
    throw EHostError("cannot measure the loudness of " + std::to_string(Channels) + " channel(s) at " +
                     std::to_string(SampleRate) + " Hz");
  FState.reset(new TState{Library});
}

TLoudnessMeter::~TLoudnessMeter() = default;

void TLoudnessMeter::Add(const double* Samples, std::int64_t Frames) {
  FNonFinite += std::count_if(Samples, Samples + Frames * FChannels, [](double S) { return !std::isfinite(S); });
  while (Frames > 0) {
    const std::int64_t Chunk = std::min(Frames, FFramesLeft);
    Check(ebur128_add_frames_double(FState->Library, Samples, static_cast<std::size_t>(Chunk)));
    Samples += Chunk * FChannels;
    Frames -= Chunk;
    if ((FFramesLeft -= Chunk) > 0) continue;
    double ShortTerm = 0;
    Check(ebur128_loudness_shortterm(FState->Library, &ShortTerm));
    FShortTerm.push_back(Finite(ShortTerm));
    FFramesLeft = FIntervalFrames;
  }
}

TLoudness TLoudnessMeter::Result() const {
  TLoudness Loudness;
  double Integrated = 0, Peak = 0;
  Check(ebur128_loudness_global(FState->Library, &Integrated));
  Loudness.Integrated_LUFS = Finite(Integrated);
  if (Loudness.Integrated_LUFS) Loudness.Range_LU = LoudnessRange(FullWindowReadings());
  for (int C = 0; C < FChannels; ++C) {
    double ChannelPeak = 0;
    Check(ebur128_true_peak(FState->Library, C, &ChannelPeak));
    Peak = std::max(Peak, ChannelPeak);
  }
  if (Peak > 0) Loudness.TruePeak_dBTP = 20 * std::log10(Peak);
  return Loudness;
}

std::vector<double> TLoudnessMeter::FullWindowReadings() const {
  const auto First = static_cast<std::size_t>(std::lround(kShortTermWindow_s / kShortTermInterval_s)) - 1;
  std::vector<double> Readings;
  for (std::size_t I = First; I < FShortTerm.size(); ++I)
    if (FShortTerm[I]) Readings.push_back(*FShortTerm[I]);
  return Readings;
}
