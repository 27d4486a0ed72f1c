// Input level, output level and gain over time, one point per 10 ms window:
// the RMS of the loudest channel, in dB. The gain is the output level less the
// input level where there is input; through silence it holds its last value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr double kLevelWindow_s = 0.010;
// The level of a window of digital silence, and of any window quieter still.
inline constexpr double kLevelFloor_dB = -120.0;

struct TLevelPoint {
  double Time_s, Input_dB, Output_dB, Gain_dB;
  bool Audible;  // the input was loud enough for the gain to mean something
};

// The loudest windows of a trace and the span of its gain, taken point by point.
struct TLevelExtremes {
  double LoudestInput_dB = kLevelFloor_dB, LoudestOutput_dB = kLevelFloor_dB;
  double LowestGain_dB = 0, HighestGain_dB = 0;  // over the audible windows; 0 without any
  bool Audible = false;                          // a window was

  void Add(const TLevelPoint& Point);
};

class TLevelTrace {
 public:
  // KeepPoints keeps every point for Points() (a plot, a CSV); without it a
  // trace holds only its extremes, however long the audio.
  TLevelTrace(double SampleRate, int Channels, bool KeepPoints = true);

  // Frames of interleaved input and output, Channels samples each.
  void Add(const double* Input, const double* Output, std::int64_t Frames);
  // The points kept so far, including an incomplete last window.
  std::vector<TLevelPoint> Points() const;
  // Over every point so far, including an incomplete last window.
  TLevelExtremes Extremes() const;

 private:
  TLevelPoint WindowPoint() const;
  // Ends a complete window.
  void EndWindow();

  double FSampleRate;
  int FChannels, FWindowFrames;
  bool FKeepPoints;
  int FFrames = 0;
  std::int64_t FWindows = 0;                          // complete so far
  double FHeldGain_dB = 0;                            // of the last complete window
  std::vector<double> FInputSquares, FOutputSquares;  // per channel, this window
  TLevelExtremes FExtremes;                           // of the complete windows
  std::vector<TLevelPoint> FPoints;
};
