// A look-ahead true-peak limiter for rendered audio: the output's true peak
// (BS.1770, as loudness meters measure it) stays at or below a ceiling. All
// channels share one gain, so the image does not move. Its gain ramps down
// over the look-ahead before a peak and releases with a half-life after it
// (TLimiterGainCurve). The peaks are found at eight points per sample
// (TTruePeakOversampler) and held kMargin_dB under the ceiling: the meters'
// own filters read up to 0.2 dB more than it on loud, dense music
// (libebur128's passband ripple near 14 kHz).
//
// The output is aligned with the input: Process writes the frames whose
// look-ahead it has seen (the first Latency() input frames give none), and
// Finish writes the rest, so that together they write as many frames as went
// in. Audio under the ceiling comes out bit for bit as it went in.
// A NaN or infinite input sample is silence, to the detector and in the output.
#pragma once

#include <cstdint>
#include <vector>

#include "LimiterGainCurve.h"
#include "TruePeakOversampler.h"

struct TLimiterStatistics {
  std::int64_t FramesLimited = 0;     // output frames with a gain below 1
  double MostGainReduction_dB = 0;    // the largest, as a positive figure; infinite where a frame was muted
  std::int64_t NonFiniteSamples = 0;  // input samples that were NaN or infinite
};

class TTruePeakLimiter final {
 public:
  static constexpr double kDefaultLookAhead_ms = 2.0;
  static constexpr double kDefaultRelease_ms = 100.0;  // half-life
  static constexpr double kMargin_dB = 0.3;            // the detector's ceiling lies this far under the ceiling

  // Throws std::invalid_argument for a rate, channel count, ceiling or time
  // that is not a positive finite figure (the ceiling: finite), or a
  // look-ahead of more than TLimiterGainCurve::kMostRampFrames frames.
  TTruePeakLimiter(double SampleRate, int Channels, double Ceiling_dBTP, double LookAhead_ms = kDefaultLookAhead_ms,
                   double Release_ms = kDefaultRelease_ms);

  // Takes Frames frames of each channel and writes the output frames that
  // are due, at most Frames, into Out; returns how many. Throws
  // std::logic_error after Finish.
  std::int64_t Process(const double* const* In, double* const* Out, std::int64_t Frames);
  // Writes the output frames still held back, at most Latency() (Out holds
  // that many), and returns how many; the limiter takes no more input after it.
  std::int64_t Finish(double* const* Out);

  int Latency() const { return FLatency; }
  const TLimiterStatistics& Statistics() const { return FStatistics; }

 private:
  // Takes the input frame in FFrame and, once the look-ahead is full, leaves
  // the output frame that is due there: true when one is.
  bool Step();
  // The gain that a frame with this true peak requires.
  double Required(double Peak) const;
  void Count(double Gain);

  int FChannels;
  double FDetectorCeiling;
  std::vector<TTruePeakOversampler> FOversamplers;  // one a channel
  TLimiterGainCurve FGainCurve;
  int FLatency;
  std::vector<double> FDelay;  // the last FLatency input frames, a channel after another
  int FDelayPosition = 0;      // the oldest of them
  std::vector<double> FFrame;  // the frame that Step takes and gives
  std::int64_t FSteps = 0;
  bool FFinished = false;
  TLimiterStatistics FStatistics;
};
