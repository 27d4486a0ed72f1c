#include "LevelTrace.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFloor_dB = -120.0;
constexpr double kSilence_dB = -90.0;  // below this input level the gain means nothing

double Level_dB(const std::vector<double>& Squares, int Frames) {
  const double Loudest = *std::max_element(Squares.begin(), Squares.end());
  return Loudest > 0.0 ? std::max(kFloor_dB, 10.0 * std::log10(Loudest / Frames)) : kFloor_dB;
}

}  // namespace

TLevelTrace::TLevelTrace(double SampleRate, int Channels)
    : FSampleRate(SampleRate),
      FChannels(Channels),
      FWindowFrames(std::max(1, static_cast<int>(std::lround(SampleRate * kLevelWindow_s)))),
      FInputSquares(Channels, 0.0),
      FOutputSquares(Channels, 0.0) {}

void TLevelTrace::Add(const double* Input, const double* Output) {
  for (int C = 0; C < FChannels; ++C) {
    FInputSquares[C] += Input[C] * Input[C];
    FOutputSquares[C] += Output[C] * Output[C];
  }
  if (++FFrames < FWindowFrames) return;
  FPoints.push_back(WindowPoint());
  FFrames = 0;
  std::fill(FInputSquares.begin(), FInputSquares.end(), 0.0);
  std::fill(FOutputSquares.begin(), FOutputSquares.end(), 0.0);
}

TLevelPoint TLevelTrace::WindowPoint() const {
  const double Input = Level_dB(FInputSquares, FFrames), Output = Level_dB(FOutputSquares, FFrames);
  const double Time = static_cast<double>(FPoints.size()) * FWindowFrames / FSampleRate;
  const bool Audible = Input > kSilence_dB;
  const double Held = FPoints.empty() ? 0.0 : FPoints.back().Gain_dB;
  return {Time, Input, Output, Audible ? Output - Input : Held, Audible};
}

std::vector<TLevelPoint> TLevelTrace::Points() const {
  std::vector<TLevelPoint> Points = FPoints;
  if (FFrames > 0) Points.push_back(WindowPoint());
  return Points;
}
