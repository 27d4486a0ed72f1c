#include "LoudnessTarget.h"

#include <algorithm>
#include <cmath>

#include "Figures.h"
#include "Host/HostError.h"

namespace {

constexpr double kLanded_dB = 0.05;    // stop rendering this close to the target
constexpr double kTolerance_dB = 0.1;  // accept this close after the last render
constexpr int kMostRenders = 8;
// The level change per dB of Output that is believed; a smaller one (a
// limiter takes most of each move back) counts as the least.
constexpr double kLeastSlope = 0.1, kMostSlope = 10;

struct TMeasureNames {
  const char *Name, *Key, *Unit;
  int Decimals;
};

TMeasureNames NamesOf(TTargetMeasure Measure) {
  switch (Measure) {
    case TTargetMeasure::SamplePeak: return {"sample peak", "samplePeak", "dBFS", 2};
    case TTargetMeasure::Rms: return {"RMS level", "rms", "dBFS", 2};
    case TTargetMeasure::IntegratedLoudness: break;
  }
  return {"loudness", "integratedLoudness", "LUFS", 1};
}

}  // namespace

std::string MeasureName(TTargetMeasure Measure) { return NamesOf(Measure).Name; }

std::string MeasureKey(TTargetMeasure Measure) { return NamesOf(Measure).Key; }

std::string LevelText(TTargetMeasure Measure, double Level) {
  const TMeasureNames Names = NamesOf(Measure);
  return Fixed(Level, Names.Decimals) + " " + Names.Unit;
}

bool TLoudnessTarget::Reached(double Output_dB, const std::optional<double>& Level, const std::string& File) {
  ++FRenders;
  const std::string Name = MeasureName(FTarget.Measure), Target = LevelText(FTarget.Measure, FTarget.Level);
  if (!Level) throw EHostError(File + ": the output has no " + Name + " to bring to " + Target);
  const double Miss = FTarget.Level - *Level;
  if (std::abs(Miss) <= kLanded_dB) return true;
  if (FRenders >= kMostRenders) {
    if (std::abs(Miss) <= kTolerance_dB) return true;
    throw EHostError(File + ": " + std::to_string(kMostRenders) + " renders did not bring the " + Name + " to " +
                     Target + "; the last read " + LevelText(FTarget.Measure, *Level) + " at Output " +
                     Fixed(Output_dB, 2) + " dB");
  }
  double Slope = 1;
  if (FLastOutput_dB && *FLastOutput_dB != Output_dB) {
    const double Measured = (*Level - *FLastLevel) / (Output_dB - *FLastOutput_dB);
    if (Measured > 0 && Measured <= kMostSlope) Slope = std::max(Measured, kLeastSlope);
  }
  FLastOutput_dB = Output_dB;
  FLastLevel = Level;
  FNext_dB = Output_dB + Miss / Slope;
  return false;
}
