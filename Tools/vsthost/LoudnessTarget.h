// Finds the plug-in "Output" that brings a render's integrated loudness onto
// a target. After each render the Output moves by the distance to the
// target; where a move shifted the loudness by more or less than itself (a
// dry mix that the Output does not reach, say), the next move is scaled to
// match. Renders stop once the loudness is within 0.05 LU of the target.
#pragma once

#include <optional>
#include <string>

class TLoudnessTarget {
 public:
  explicit TLoudnessTarget(double Target_LUFS) : FTarget(Target_LUFS) {}

  // Takes the Output (dB) of the last render and the integrated loudness it
  // reached: true when that is on target, otherwise chooses NextOutput_dB.
  // Throws EHostError, naming File, when there is no loudness to move or the
  // renders do not converge.
  bool Reached(double Output_dB, const std::optional<double>& Integrated_LUFS, const std::string& File);

  double Target_LUFS() const { return FTarget; }
  double NextOutput_dB() const { return FNext_dB; }
  int Renders() const { return FRenders; }

 private:
  double FTarget;
  double FNext_dB = 0;
  int FRenders = 0;
  std::optional<double> FLastOutput_dB, FLastLoudness_LUFS;  // of the render before
};
