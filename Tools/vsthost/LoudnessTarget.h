// Finds the gain ("Output") that brings a render's level onto a target: its
// integrated loudness, its sample peak or its RMS level. After each render
// the Output moves by the distance to the target; where a move shifted the
// level by more or less than itself (a dry mix that the Output does not reach,
// a limiter that takes some of it back, say), the next move is scaled to
// match. Renders stop once the level is within 0.05 dB (LU) of the target.
#pragma once

#include <optional>
#include <string>

// What a target level measures of the output.
enum class TTargetMeasure { IntegratedLoudness, SamplePeak, Rms };

struct TTargetLevel {
  TTargetMeasure Measure = TTargetMeasure::IntegratedLoudness;
  double Level = 0;  // LUFS, or dBFS
};

// "loudness", "sample peak", "RMS level".
std::string MeasureName(TTargetMeasure Measure);
// "integratedLoudness", "samplePeak", "rms".
std::string MeasureKey(TTargetMeasure Measure);
// A level of the measure with its unit: "-16.0 LUFS", "-1.00 dBFS".
std::string LevelText(TTargetMeasure Measure, double Level);

class TLoudnessTarget {
 public:
  explicit TLoudnessTarget(const TTargetLevel& Target) : FTarget(Target) {}

  // Takes the Output (dB) of the last render and the level it reached: true
  // when that is on target, otherwise chooses NextOutput_dB. Throws
  // EHostError, naming File, when there is no level to move or the renders
  // do not converge.
  bool Reached(double Output_dB, const std::optional<double>& Level, const std::string& File);

  const TTargetLevel& Target() const { return FTarget; }
  double NextOutput_dB() const { return FNext_dB; }
  int Renders() const { return FRenders; }

 private:
  TTargetLevel FTarget;
  double FNext_dB = 0;
  int FRenders = 0;
  std::optional<double> FLastOutput_dB, FLastLevel;  // of the render before
};
