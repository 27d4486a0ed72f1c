// The true-peak limiter (TTruePeakLimiter) on the interleaved blocks a render
// passes along. The limiter holds back its look-ahead: a block gives the
// output frames that are due, and Finish the rest, so that together they are
// as many as went in.
#pragma once

#include <cstdint>
#include <vector>

#include "TruePeakLimiter.h"

class TLimiterStage {
 public:
  TLimiterStage(double SampleRate, int Channels, double Ceiling_dBTP);

  // Limits Frames interleaved frames in place: the first of them, as many as
  // it returns, are the output frames now due.
  std::int64_t Process(double* Samples, std::int64_t Frames);
  // The output frames still held back, interleaved.
  std::vector<double> Finish();

  double Ceiling_dBTP() const { return FCeiling_dBTP; }
  const TLimiterStatistics& Statistics() const { return FLimiter.Statistics(); }

 private:
  // Points the channel pointers at Frames frames of each planar buffer.
  void Size(std::int64_t Frames);
  // The first Frames planar output frames, into Samples interleaved.
  void Interleave(double* Samples, std::int64_t Frames) const;

  double FCeiling_dBTP;
  int FChannels;
  TTruePeakLimiter FLimiter;
  std::vector<std::vector<double>> FIn, FOut;  // a channel each
  std::vector<const double*> FInPointers;
  std::vector<double*> FOutPointers;
};
