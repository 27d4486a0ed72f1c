// Per-block processing: the detector path, the gain-linked stereo stage, the
// dry/wet mix and the level followers; the bypass copy; the meter read-outs.
#include <algorithm>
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
  double Detector = 0;
  for (std::uint32_t Start = 0; Start < SampleFrames; Start += kPassFrames) {
    const std::uint32_t Frames = std::min(kPassFrames, SampleFrames - Start);
    const TSample* const In[2] = {Inputs[0] + Start, Inputs[1] + Start};
    TSample* const Out[2] = {Outputs[0] + Start, Outputs[1] + Start};
    TPass Pass;
    Detector = DetectorPass(In, Frames, Pass);
    OutputPass(Pass, Out, Frames);
  }
  ClearNonFiniteStates(Detector);
  PublishGainReduction();
}

// Per frame: the mono sum through the high-pass into the detector; the inputs,
// widened once, and the gain the detector produces are kept for the output
// pass. Returns the last detector value.
template <typename TSample>
double TOmbrelDataModule::DetectorPass(const TSample* const* In, std::uint32_t Frames, TPass& Pass) {
  TLevelingAmplifier& Amplifier = *FOmbrels;
  TButterworthHighPassFilter& Highpass = *FHighpass;
  double Detector = 0;
  for (std::uint32_t i = 0; i < Frames; ++i) {
    const double x0 = In[0][i], x1 = In[1][i];
    Pass.Input[0][i] = x0;
    Pass.Input[1][i] = x1;
    Detector = Highpass.ProcessSample64(x0 + x1);
    Amplifier.Sidechain(Detector);
    Pass.Gain[i] = Amplifier.GainReductionFactor();
  }
  return Detector;
}

// Per frame: the input follower, both channels with their frame's gain mixed
// with the dry input, and the output follower. The inputs were read by the
// detector pass, so in-place buffers work.
template <typename TSample>
void TOmbrelDataModule::OutputPass(const TPass& Pass, TSample* const* Out, std::uint32_t Frames) {
  const TLevelingAmplifier::TGainStage Stage = FOmbrels->GainStage();
  const double Wet = FMix[0], Dry = FMix[1], k = FLevelFallOffFactor;
  double InLevel = FInLevel.load(std::memory_order_relaxed);
  double OutLevel = FOutLevel.load(std::memory_order_relaxed);
  for (std::uint32_t i = 0; i < Frames; ++i) {
    const double x0 = Pass.Input[0][i], x1 = Pass.Input[1][i];
    InLevel = FollowLevel(InLevel, std::fabs(x0 + x1), k);
    const TSample y0 = static_cast<TSample>(Wet * Stage.Apply(x0, Pass.Gain[i]) + Dry * x0);
    const TSample y1 = static_cast<TSample>(Wet * Stage.Apply(x1, Pass.Gain[i]) + Dry * x1);
    Out[0][i] = y0;
    Out[1][i] = y1;
    OutLevel = FollowLevel(OutLevel, static_cast<double>(y0) + static_cast<double>(y1), k);
  }
  FInLevel.store(InLevel, std::memory_order_relaxed);
  FOutLevel.store(OutLevel, std::memory_order_relaxed);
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

// The followers run at the rate the DSP objects run at: its magnitude, and only
// a rate they took (a negative rate would make the factor grow the levels).
void TOmbrelDataModule::UpdateLevelFallOffFactor() {
  const double Rate = std::fabs(static_cast<double>(SampleRate()));
  if (FLevelFallOff_ms != 0 && Rate > 0)
    FLevelFallOffFactor = std::exp(-kLn2 / (FLevelFallOff_ms * 0.001 * Rate));
}
