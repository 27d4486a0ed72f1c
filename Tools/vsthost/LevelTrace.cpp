#include "LevelTrace.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFloor_dB = -120.0;
constexpr double kSilence_dB = -90.0;  // below this input level the gain means nothing

double Level_dB(const std::vector<double>& Squares, int Frames) {
  const double loudest = *std::max_element(Squares.begin(), Squares.end());
  return loudest > 0.0 ? std::max(kFloor_dB, 10.0 * std::log10(loudest / Frames)) : kFloor_dB;
}

}  // namespace

TLevelTrace::TLevelTrace(double SampleRate, int Channels)
    : FSampleRate(SampleRate),
      FChannels(Channels),
      FWindowFrames(std::max(1, static_cast<int>(std::lround(SampleRate * kLevelWindow_s)))),
      FInputSquares(Channels, 0.0),
      FOutputSquares(Channels, 0.0) {}

void TLevelTrace::Add(const double* Input, const double* Output) {
  for (int c = 0; c < FChannels; ++c) {
    FInputSquares[c] += Input[c] * Input[c];
    FOutputSquares[c] += Output[c] * Output[c];
  }
  if (++FFrames < FWindowFrames) return;
  FPoints.push_back(WindowPoint());
  FFrames = 0;
  std::fill(FInputSquares.begin(), FInputSquares.end(), 0.0);
  std::fill(FOutputSquares.begin(), FOutputSquares.end(), 0.0);
}

TLevelPoint TLevelTrace::WindowPoint() const {
  const double input = Level_dB(FInputSquares, FFrames), output = Level_dB(FOutputSquares, FFrames);
  const double time = static_cast<double>(FPoints.size()) * FWindowFrames / FSampleRate;
  const bool audible = input > kSilence_dB;
  const double held = FPoints.empty() ? 0.0 : FPoints.back().Gain_dB;
  return {time, input, output, audible ? output - input : held, audible};
}

std::vector<TLevelPoint> TLevelTrace::Points() const {
  std::vector<TLevelPoint> points = FPoints;
  if (FFrames > 0) points.push_back(WindowPoint());
  return points;
}
