#include "LevelTrace.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSilence_dB = -90.0;  // below this input level the gain means nothing

double Level_dB(const std::vector<double>& Squares, int Frames) {
  const double Loudest = *std::max_element(Squares.begin(), Squares.end());
  return Loudest > 0.0 ? std::max(kLevelFloor_dB, 10.0 * std::log10(Loudest / Frames)) : kLevelFloor_dB;
}

}  // namespace

void TLevelExtremes::Add(const TLevelPoint& Point) {
  LoudestInput_dB = std::max(LoudestInput_dB, Point.Input_dB);
  LoudestOutput_dB = std::max(LoudestOutput_dB, Point.Output_dB);
  if (!Point.Audible) return;
  LowestGain_dB = Audible ? std::min(LowestGain_dB, Point.Gain_dB) : Point.Gain_dB;
  HighestGain_dB = Audible ? std::max(HighestGain_dB, Point.Gain_dB) : Point.Gain_dB;
  Audible = true;
}

TLevelTrace::TLevelTrace(double SampleRate, int Channels, bool KeepPoints)
    : FSampleRate(SampleRate),
      FChannels(Channels),
      FWindowFrames(std::max(1, static_cast<int>(std::lround(SampleRate * kLevelWindow_s)))),
      FKeepPoints(KeepPoints),
      FInputSquares(Channels, 0.0),
      FOutputSquares(Channels, 0.0) {}

void TLevelTrace::Add(const double* Input, const double* Output, std::int64_t Frames) {
  double* InputSquares = FInputSquares.data();
  double* OutputSquares = FOutputSquares.data();
  for (std::int64_t Frame = 0; Frame < Frames; ++Frame, Input += FChannels, Output += FChannels) {
    for (int C = 0; C < FChannels; ++C) {
      InputSquares[C] += Input[C] * Input[C];
      OutputSquares[C] += Output[C] * Output[C];
    }
    if (++FFrames == FWindowFrames) EndWindow();
  }
}

void TLevelTrace::EndWindow() {
  const TLevelPoint Point = WindowPoint();
  FExtremes.Add(Point);
  if (FKeepPoints) FPoints.push_back(Point);
  ++FWindows;
  FHeldGain_dB = Point.Gain_dB;
  FFrames = 0;
  std::fill(FInputSquares.begin(), FInputSquares.end(), 0.0);
  std::fill(FOutputSquares.begin(), FOutputSquares.end(), 0.0);
}

TLevelPoint TLevelTrace::WindowPoint() const {
  const double Input = Level_dB(FInputSquares, FFrames), Output = Level_dB(FOutputSquares, FFrames);
  const double Time = static_cast<double>(FWindows) * FWindowFrames / FSampleRate;
  const bool Audible = Input > kSilence_dB;
  return {Time, Input, Output, Audible ? Output - Input : FHeldGain_dB, Audible};
}

std::vector<TLevelPoint> TLevelTrace::Points() const {
  std::vector<TLevelPoint> Points = FPoints;
  if (FKeepPoints && FFrames > 0) Points.push_back(WindowPoint());
  return Points;
}

TLevelExtremes TLevelTrace::Extremes() const {
  TLevelExtremes Extremes = FExtremes;
  if (FFrames > 0) Extremes.Add(WindowPoint());
  return Extremes;
}
