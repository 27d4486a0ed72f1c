#include "Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "HostError.h"

namespace {

constexpr int kMode = EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK;

std::optional<double> Finite(double Value) {
  return std::isfinite(Value) ? std::optional<double>(Value) : std::nullopt;
}

void Check(int Result) {
  if (Result != EBUR128_SUCCESS)
    throw EHostError("loudness measurement failed (libebur128 error " + std::to_string(Result) + ")");
}

}  // namespace

struct TLoudnessMeter::TState {
  ebur128_state* Library;
  ~TState() { ebur128_destroy(&Library); }
};

TLoudnessMeter::TLoudnessMeter(int SampleRate, int Channels)
    : FChannels(Channels), FIntervalFrames(std::llround(SampleRate * kShortTermInterval_s)),
      FFramesLeft(FIntervalFrames) {
  ebur128_state* library = SampleRate > 0 && Channels > 0 ? ebur128_init(Channels, SampleRate, kMode) : nullptr;
  if (!library)
    throw EHostError("cannot measure the loudness of " + std::to_string(Channels) + " channel(s) at " +
                     std::to_string(SampleRate) + " Hz");
  FState.reset(new TState{library});
}

TLoudnessMeter::~TLoudnessMeter() = default;

void TLoudnessMeter::Add(const double* Samples, std::int64_t Frames) {
  while (Frames > 0) {
    const std::int64_t frames = std::min(Frames, FFramesLeft);
    Check(ebur128_add_frames_double(FState->Library, Samples, static_cast<std::size_t>(frames)));
    Samples += frames * FChannels;
    Frames -= frames;
    if ((FFramesLeft -= frames) > 0) continue;
    double shortTerm = 0;
    Check(ebur128_loudness_shortterm(FState->Library, &shortTerm));
    FShortTerm.push_back(Finite(shortTerm));
    FFramesLeft = FIntervalFrames;
  }
}

TLoudness TLoudnessMeter::Result() const {
  TLoudness loudness;
  double integrated = 0, range = 0, peak = 0;
  Check(ebur128_loudness_global(FState->Library, &integrated));
  loudness.Integrated_LUFS = Finite(integrated);
  if (loudness.Integrated_LUFS) {
    Check(ebur128_loudness_range(FState->Library, &range));
    loudness.Range_LU = range;
  }
  for (int c = 0; c < FChannels; ++c) {
    double channelPeak = 0;
    Check(ebur128_true_peak(FState->Library, c, &channelPeak));
    peak = std::max(peak, channelPeak);
  }
  if (peak > 0) loudness.TruePeak_dBTP = 20 * std::log10(peak);
  return loudness;
}
