#include "TruePeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

double Frames(double Time_ms, double SampleRate) { return Time_ms * 0.001 * SampleRate; }

std::size_t ChannelCount(int Channels) {
  if (Channels < 1) throw std::invalid_argument("true-peak limiter: one channel or more expected");
  return static_cast<std::size_t>(Channels);
}

double DetectorCeiling(double Ceiling_dBTP) {
  if (!std::isfinite(Ceiling_dBTP)) throw std::invalid_argument("true-peak limiter: a finite ceiling expected");
  return std::pow(10.0, (Ceiling_dBTP - TTruePeakLimiter::kMargin_dB) / 20);
}

// The gain's ramp lasts the look-ahead; its hold covers the detector's
// interpolation kernel, so that the points around a peak see the peak's gain.
TLimiterGainCurve GainCurve(double SampleRate, double LookAhead_ms, double Release_ms) {
  const auto Positive = [](double Value) { return std::isfinite(Value) && Value > 0; };
  if (!Positive(SampleRate) || !Positive(LookAhead_ms) || !Positive(Release_ms))
    throw std::invalid_argument("true-peak limiter: a positive finite sample rate, look-ahead and release expected");
  const double Ramp = std::max(1.0, std::nearbyint(Frames(LookAhead_ms, SampleRate)));
  if (Ramp > TLimiterGainCurve::kMostRampFrames)
    throw std::invalid_argument("true-peak limiter: the look-ahead is too long for the sample rate");
  return TLimiterGainCurve(static_cast<int>(Ramp), TTruePeakOversampler::kDelay,
                           std::exp(-std::numbers::ln2 / Frames(Release_ms, SampleRate)));
}

}  // namespace

TTruePeakLimiter::TTruePeakLimiter(double SampleRate, int Channels, double Ceiling_dBTP, double LookAhead_ms,
                                   double Release_ms)
    : FChannels(Channels),
      FDetectorCeiling(DetectorCeiling(Ceiling_dBTP)),
      FOversamplers(ChannelCount(Channels)),
      FGainCurve(GainCurve(SampleRate, LookAhead_ms, Release_ms)),
      FLatency(TTruePeakOversampler::kDelay + FGainCurve.Delay()),
      FDelay(static_cast<std::size_t>(FLatency) * FOversamplers.size()),
      FFrame(FOversamplers.size()) {}

std::int64_t TTruePeakLimiter::Process(const double* const* In, double* const* Out, std::int64_t Frames) {
  if (FFinished) throw std::logic_error("true-peak limiter: input after Finish");
  std::int64_t Written = 0;
  for (std::int64_t F = 0; F < Frames; ++F) {
    for (int C = 0; C < FChannels; ++C) FFrame[C] = In[C][F];
    if (!Step()) continue;
    for (int C = 0; C < FChannels; ++C) Out[C][Written] = FFrame[C];
    ++Written;
  }
  return Written;
}

std::int64_t TTruePeakLimiter::Finish(double* const* Out) {
  if (FFinished) return 0;
  FFinished = true;
  // The held-back frames of the input, pushed out by as much silence.
  const std::int64_t Due = std::min<std::int64_t>(FSteps, FLatency);
  for (std::int64_t F = 0; F < FLatency; ++F) {
    std::fill(FFrame.begin(), FFrame.end(), 0.0);
    if (!Step()) continue;  // the frame of an input shorter than the look-ahead
    for (int C = 0; C < FChannels; ++C) Out[C][F - (FLatency - Due)] = FFrame[C];
  }
  return Due;
}

bool TTruePeakLimiter::Step() {
  double Peak = 0;
  double* Delayed = &FDelay[static_cast<std::size_t>(FDelayPosition) * FChannels];
  for (int C = 0; C < FChannels; ++C) {
    double Sample = FFrame[C];
    if (!std::isfinite(Sample)) {
      Sample = 0;
      ++FStatistics.NonFiniteSamples;
    }
    Peak = std::max(Peak, FOversamplers[C].Push(Sample));
    FFrame[C] = Delayed[C];
    Delayed[C] = Sample;
  }
  FDelayPosition = (FDelayPosition + 1) % FLatency;
  const double Gain = FGainCurve.Step(Required(Peak));
  if (FSteps++ < FLatency) return false;
  for (int C = 0; C < FChannels; ++C) FFrame[C] *= Gain;
  Count(Gain);
  return true;
}

double TTruePeakLimiter::Required(double Peak) const { return Peak > FDetectorCeiling ? FDetectorCeiling / Peak : 1.0; }

void TTruePeakLimiter::Count(double Gain) {
  if (Gain >= 1) return;
  ++FStatistics.FramesLimited;
  FStatistics.MostGainReduction_dB = std::max(FStatistics.MostGainReduction_dB, -20 * std::log10(Gain));
}
