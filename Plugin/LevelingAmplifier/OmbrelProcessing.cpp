// Per-block processing: the detector path, the gain-linked stereo stage, the
// dry/wet mix and the level followers; the bypass copy; the meter read-outs.
#include <cmath>
#include <cstring>
#include <mutex>

#include "DSP/LevelConversion.h"
#include "OmbrelDM.h"

namespace {

constexpr double kLn2 = 0.6931471805599453;

// One follower step: k times the larger of the old level and the new value,
// up to the 32-bit rounding of their difference.
inline double FollowLevel(double Level, double Value, double k) { return k * (Level + PositivePart(Value - Level)); }

}  // namespace

template <typename TSample>
void TOmbrelDataModule::ProcessBlock(const TSample* const* Inputs, TSample* const* Outputs,
                                     std::uint32_t SampleFrames) {
  std::lock_guard Guard(*FCriticalSection);
  // Outside open and close there is nothing to process with: the audio passes through.
  if (!FOmbrels || !FHighpass) return CopyThrough(Inputs, Outputs, SampleFrames);
  TLevelingAmplifier& Amplifier = *FOmbrels;
  TButterworthHighPassFilter& Highpass = *FHighpass;
  const TSample *In0 = Inputs[0], *In1 = Inputs[1];
  TSample *Out0 = Outputs[0], *Out1 = Outputs[1];
  const double Wet = FMix[0], Dry = FMix[1], k = FLevelFallOffFactor;
  double InLevel = FInLevel.load(std::memory_order_relaxed);
  double OutLevel = FOutLevel.load(std::memory_order_relaxed);
  double Detector = 0;
  for (std::uint32_t i = 0; i < SampleFrames; ++i) {
    const double x0 = In0[i], x1 = In1[i];
    const double Sum = x0 + x1;
    InLevel = FollowLevel(InLevel, std::fabs(Sum), k);
    Detector = Highpass.ProcessSample64(Sum);
    Amplifier.Sidechain(Detector);
    Out0[i] = static_cast<TSample>(Wet * Amplifier.ProcessSample64(x0) + Dry * x0);
    Out1[i] = static_cast<TSample>(Wet * Amplifier.ProcessSample64(x1) + Dry * x1);
    OutLevel = FollowLevel(OutLevel, static_cast<double>(Out0[i]) + static_cast<double>(Out1[i]), k);
  }
  FInLevel.store(InLevel, std::memory_order_relaxed);
  FOutLevel.store(OutLevel, std::memory_order_relaxed);
  ClearNonFiniteStates(Detector);
  PublishGainReduction();
}

void TOmbrelDataModule::ClearNonFiniteStates(double LastDetectorValue) {
  const TLevelingAmplifier& Amplifier = *FOmbrels;
  if (!std::isfinite(LastDetectorValue) || !std::isfinite(Amplifier.OldInput()) || !std::isfinite(Amplifier.Peak())) {
    FHighpass->ResetStates();
    FOmbrels->Reset();
  }
  if (!std::isfinite(FInLevel.load(std::memory_order_relaxed))) FInLevel.store(0, std::memory_order_relaxed);
  if (!std::isfinite(FOutLevel.load(std::memory_order_relaxed))) FOutLevel.store(0, std::memory_order_relaxed);
}

void TOmbrelDataModule::PublishGainReduction() {
  FGainReduction.store(FOmbrels ? FOmbrels->GainReductionFactor() : 1.0, std::memory_order_relaxed);
}

// Copies each input channel to its output; memmove, since hosts may process in place.
template <typename TSample>
void TOmbrelDataModule::CopyThrough(const TSample* const* Inputs, TSample* const* Outputs,
                                    std::uint32_t SampleFrames) {
  for (int c = 0; c < 2; ++c) std::memmove(Outputs[c], Inputs[c], SampleFrames * sizeof(TSample));
}

void TOmbrelDataModule::VSTModuleProcess(const float* const* Inputs, float* const* Outputs,
                                         std::uint32_t SampleFrames) {
  ProcessBlock(Inputs, Outputs, SampleFrames);
}

void TOmbrelDataModule::VSTModuleProcessDoubleReplacing(const double* const* Inputs, double* const* Outputs,
                                                        std::uint32_t SampleFrames) {
  ProcessBlock(Inputs, Outputs, SampleFrames);
}

void TOmbrelDataModule::VSTModuleProcessBypass(const float* const* Inputs, float* const* Outputs,
                                               std::uint32_t SampleFrames) {
  CopyThrough(Inputs, Outputs, SampleFrames);
}

void TOmbrelDataModule::VSTModuleProcessDoubleReplacingBypass(const double* const* Inputs, double* const* Outputs,
                                                              std::uint32_t SampleFrames) {
  CopyThrough(Inputs, Outputs, SampleFrames);
}

// Meters

double TOmbrelDataModule::InLevel_dB() const { return LinearToDecibel(InLevel()); }
double TOmbrelDataModule::OutLevel_dB() const { return LinearToDecibel(OutLevel()); }
double TOmbrelDataModule::GRReduction_dB() const { return LinearToDecibel(GRReduction()); }

void TOmbrelDataModule::SetLevelFallOff_ms(double Value) {
  if (Value == FLevelFallOff_ms) return;
  FLevelFallOff_ms = Value;
  UpdateLevelFallOffFactor();
}

void TOmbrelDataModule::UpdateLevelFallOffFactor() {
  if (FLevelFallOff_ms != 0)
    FLevelFallOffFactor = std::exp(-kLn2 / (FLevelFallOff_ms * 0.001 * static_cast<double>(SampleRate())));
}
