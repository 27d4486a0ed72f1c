#include "LoudnessTarget.h"

#include <cmath>

#include "Figures.h"
#include "Host/HostError.h"

namespace {

constexpr double kLanded_LU = 0.05;    // stop rendering this close to the target
constexpr double kTolerance_LU = 0.1;  // accept this close after the last render
constexpr int kMostRenders = 5;
constexpr double kLeastSlope = 0.1, kMostSlope = 10;  // the loudness change per dB of Output that is believed

}  // namespace

bool TLoudnessTarget::Reached(double Output_dB, const std::optional<double>& Integrated_LUFS, const std::string& File) {
  ++FRenders;
  const std::string Target = Fixed(FTarget, 1) + " LUFS";
  if (!Integrated_LUFS) throw EHostError(File + ": the output has no loudness to bring to " + Target);
  const double Miss = FTarget - *Integrated_LUFS;
  if (std::abs(Miss) <= kLanded_LU) return true;
  if (FRenders >= kMostRenders) {
    if (std::abs(Miss) <= kTolerance_LU) return true;
    throw EHostError(File + ": " + std::to_string(kMostRenders) + " renders did not bring the loudness to " + Target +
                     "; the last read " + Fixed(*Integrated_LUFS, 2) + " LUFS at Output " + Fixed(Output_dB, 2) +
                     " dB");
  }
  double Slope = 1;
  if (FLastOutput_dB && *FLastOutput_dB != Output_dB) {
    const double Measured = (*Integrated_LUFS - *FLastLoudness_LUFS) / (Output_dB - *FLastOutput_dB);
    if (Measured >= kLeastSlope && Measured <= kMostSlope) Slope = Measured;
  }
  FLastOutput_dB = Output_dB;
  FLastLoudness_LUFS = Integrated_LUFS;
  FNext_dB = Output_dB + Miss / Slope;
  return false;
}
