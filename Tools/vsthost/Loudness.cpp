#include "Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "Host/HostError.h"

namespace {

// The true peak is TTruePeak's. The 3 s buffer of short-term mode, read or
// not, keeps the gating blocks summing the same stretch of it in the same
// order whatever is measured.
constexpr int kMode = EBUR128_MODE_I | EBUR128_MODE_S;
constexpr unsigned long kInterval_ms = 100;
constexpr double kAbsoluteGate_LUFS = -70.0, kRelativeGate_LU = -20.0;
constexpr double kLowPercentile = 0.10, kHighPercentile = 0.95;
constexpr double kLoudnessOffset_LU = 0.691;  // BS.1770's loudness of a unit energy

std::optional<double> Finite(double Value) {
  return std::isfinite(Value) ? std::optional<double>(Value) : std::nullopt;
}

void Check(int Result) {
  if (Result != EBUR128_SUCCESS)
    throw EHostError("loudness measurement failed (libebur128 error " + std::to_string(Result) + ")");
}

// Loudness and energy as the library converts them.
double EnergyOf(double Loudness_LUFS) { return std::pow(10.0, (Loudness_LUFS + kLoudnessOffset_LU) / 10); }
double LoudnessOf(double Energy) { return 10 * (std::log(Energy) / std::log(10.0)) - kLoudnessOffset_LU; }

// The loudness range of short-term readings taken every 100 ms, as EBU Tech
// 3342 defines it: of the readings above the absolute gate and no more than
// 20 LU below their mean, the spread from the 10th to the 95th percentile.
// libebur128's own range takes a reading a second; ffmpeg and most meters
// take ten, which on a short recording differs by tenths of an LU.
double LoudnessRange(std::vector<double> Readings) {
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

TLoudnessMeter::TLoudnessMeter(int SampleRate, int Channels, TLoudnessMeasures Measures)
    : FMeasures(Measures),
      FChannels(Channels),
      FIntervalFrames(std::llround(SampleRate * kShortTermInterval_s)),
      FFramesLeft(FIntervalFrames),
      FReadsIntervals(static_cast<std::int64_t>(SampleRate * kInterval_ms / 1000) == FIntervalFrames &&
                      (SampleRate + 5) / 10 == FIntervalFrames) {
  ebur128_state* Library = SampleRate > 0 && Channels > 0 ? ebur128_init(Channels, SampleRate, kMode) : nullptr;
  if (!Library)
    throw EHostError("cannot measure the loudness of " + std::to_string(Channels) + " channel(s) at " +
                     std::to_string(SampleRate) + " Hz");
  FState.reset(new TState{Library});
  if (Measures.TruePeak) FTruePeak.emplace(SampleRate, Channels);
}

TLoudnessMeter::~TLoudnessMeter() = default;

void TLoudnessMeter::Add(const double* Samples, std::int64_t Frames) {
  FNonFinite += std::count_if(Samples, Samples + Frames * FChannels, [](double S) { return !std::isfinite(S); });
  if (FTruePeak) FTruePeak->Add(Samples, Frames);
  while (Frames > 0) {
    const std::int64_t Chunk = std::min(Frames, FFramesLeft);
    Check(ebur128_add_frames_double(FState->Library, Samples, static_cast<std::size_t>(Chunk)));
    Samples += Chunk * FChannels;
    Frames -= Chunk;
    if ((FFramesLeft -= Chunk) > 0) continue;
    if (FMeasures.Range || FMeasures.ShortTerm) TakeReading();
    FFramesLeft = FIntervalFrames;
  }
}

void TLoudnessMeter::TakeReading() {
  const std::optional<double> Reading = Finite(ShortTermLoudness());
  const bool FullWindow = ++FReadings >= kWindowIntervals;
  if (FMeasures.ShortTerm) FShortTerm.push_back(Reading);
  if (FMeasures.Range && FullWindow && Reading && *Reading > kAbsoluteGate_LUFS) FRangeReadings.push_back(*Reading);
}

double TLoudnessMeter::ShortTermLoudness() {
  double Reading = 0;
  if (!FReadsIntervals) {
    Check(ebur128_loudness_shortterm(FState->Library, &Reading));
    return Reading;
  }
  Check(ebur128_loudness_window(FState->Library, kInterval_ms, &Reading));
  FIntervalEnergies[FReadings % kWindowIntervals] = EnergyOf(Reading);
  return LoudnessOf(std::accumulate(FIntervalEnergies.begin(), FIntervalEnergies.end(), 0.0) / kWindowIntervals);
}

TLoudness TLoudnessMeter::Result() const {
  TLoudness Loudness;
  double Integrated = 0;
  Check(ebur128_loudness_global(FState->Library, &Integrated));
  Loudness.Integrated_LUFS = Finite(Integrated);
  if (Loudness.Integrated_LUFS && FMeasures.Range) Loudness.Range_LU = LoudnessRange(FRangeReadings);
  if (FTruePeak && FTruePeak->Peak() > 0) Loudness.TruePeak_dBTP = 20 * std::log10(FTruePeak->Peak());
  return Loudness;
}
