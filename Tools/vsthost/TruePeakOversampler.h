// The true peak of one channel as BS.1770 measures it: the signal
// interpolated at kPhases points per sample interval by a Kaiser-windowed
// sinc (kTaps input samples per point, passband flat to about 0.46 of the
// rate), and the largest magnitude of each interval. Twice the points and
// four times the taps of BS.1770's own filter, so that its estimate does not
// fall short of a meter's on content close to half the rate.
//
// Where the filter reaches before the first sample, meters differ:
// libebur128 takes silence there, ffmpeg's resampler the stream's mirror
// image, and a stream that begins loud reads up to a dB higher in ffmpeg.
// The estimate of those first intervals is the larger of the two.
#pragma once

#include <array>

class TTruePeakOversampler {
 public:
  static constexpr int kPhases = 8;
  static constexpr int kTaps = 48;
  // Samples an estimate lags behind the last pushed one: half the filter.
  static constexpr int kDelay = kTaps / 2;

  TTruePeakOversampler();

  // Takes the next sample (finite) and returns the largest magnitude over the
  // interval that begins kDelay samples before it: that sample and the
  // kPhases - 1 points between it and the next. Infinite where the
  // interpolation overflows (samples near the largest double): a sum of
  // finite products that overflows stays infinite, it never turns NaN.
  double Push(double Sample);

 private:
  using TCoefficients = std::array<std::array<double, kPhases>, kTaps>;  // [tap][phase]
  static const TCoefficients& Coefficients();
  // The largest magnitude of the points of the interval, from the last kTaps samples, oldest first.
  double LargestPoint(const double* Samples) const;

  const TCoefficients& FCoefficients;
  std::array<double, 2 * kTaps> FHistory{};  // each sample twice, so that the last kTaps lie in a row
  int FPosition = 0;                         // where the oldest of the last kTaps samples lies
  int FPushed = 0;                           // samples so far, up to kTaps
};
