// Input level, output level and gain over time, one point per 10 ms window:
// the RMS of the loudest channel, in dB. The gain is the output level less the
// input level where there is input; through silence it holds its last value.
#pragma once

#include <string>
#include <vector>

inline constexpr double kLevelWindow_s = 0.010;

struct TLevelPoint {
  double Time_s, Input_dB, Output_dB, Gain_dB;
  bool Audible;  // the input was loud enough for the gain to mean something
};

class TLevelTrace {
 public:
  TLevelTrace(double SampleRate, int Channels);

  // One frame of input and output, Channels samples each.
  void Add(const double* Input, const double* Output);
  // The points so far, including an incomplete last window.
  std::vector<TLevelPoint> Points() const;

 private:
  TLevelPoint WindowPoint() const;

  double FSampleRate;
  int FChannels, FWindowFrames;
  int FFrames = 0;
  std::vector<double> FInputSquares, FOutputSquares;  // per channel, this window
  std::vector<TLevelPoint> FPoints;
};
