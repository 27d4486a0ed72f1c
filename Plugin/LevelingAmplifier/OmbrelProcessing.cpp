// Per-block processing: the detector path, the gain-linked stereo stage, the
// dry/wet mix and the level followers; the bypass copy; the meter read-outs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <type_traits>

#include "DSP/LevelConversion.h"
#include "OmbrelDM.h"

namespace {

constexpr double kLn2 = 0.6931471805599453;

// One follower step: k times the larger of the old level and the new value,
// up to the 32-bit rounding of their difference.
inline double FollowLevel(double Level, double Value, double k) { return k * (Level + PositivePart(Value - Level)); }

// Every value finite, in one test: x - x is 0 for a finite x and NaN otherwise.
template <typename... TValues>
bool AllFinite(TValues... Values) {
  return ((Values - Values) + ...) == 0;
}

// The states and coefficients of a block's recurrences, copied from the
// module and its DSP objects when the block starts and taken back when it
// ends, so that the loops keep them in registers and need no reload after a
// store to their own arrays.
template <typename TCascade>
struct TRecurrences {
  TCascade Highpass;
  TLevelingAmplifier::TDetector Detector;
  double InLevel, OutLevel, FallOff;
  double Detected = 0;  // the high-pass output of the latest frame

  // One frame's mono sum into the input follower and through the high-pass
  // into the detector; returns the held peak.
  double Detect(double x0, double x1) {
    const double Sum = x0 + x1;
    InLevel = FollowLevel(InLevel, std::fabs(Sum), FallOff);
    Detected = Highpass.Process(Sum);
    return Detector.Step(Detected);
  }
  void FollowOutput(double OutSum) { OutLevel = FollowLevel(OutLevel, OutSum, FallOff); }
};

// Any other order: the filter object itself, its states in its fields.
struct TAnyOrderCascade {
  TButterworthHighPassFilter* Filter;
  double Process(double Input) { return Filter->ProcessSample64(Input); }
};

// The high-pass as a block holds it: for the orders the plug-in offers (1 to
// 4) its cascade in registers, for Order 0 (any other) the object itself.
template <std::uint32_t Order>
auto StartBlock(TButterworthHighPassFilter& Filter) {
  if constexpr (Order == 0)
    return TAnyOrderCascade{&Filter};
  else
    return Filter.Cascade<Order>();
}
template <std::uint32_t Order>
void EndBlock(TButterworthHighPassFilter& Filter, const TButterworthHighPassFilter::TCascade<Order>& Cascade) {
  Filter.EndBlock(Cascade);
}
void EndBlock(TButterworthHighPassFilter&, const TAnyOrderCascade&) {}

// A channel's sample with its frame's gain, mixed with the dry input and
// rounded to the buffer's precision. A 32-bit mix beyond the float's range
// stores its largest finite value, not infinity. A 64-bit mix cannot get
// there: with gains of at most +24 dB the gain stage stays below 2^1009.
// TChoice as in TGainStage.
struct TChannelStage {
  TLevelingAmplifier::TGainStage Gain;
  double Wet, Dry;
  template <typename TSample, typename TChoice = TBitSelect>
  TSample Mix(double x, double FrameGain) const {
    const double y = Wet * Gain.Apply<TChoice>(x, FrameGain) + Dry * x;
    if constexpr (std::is_same_v<TSample, float>) {
      constexpr double Largest = std::numeric_limits<float>::max();
      return static_cast<float>(Clamp<TChoice>(y, -Largest, Largest));
    } else {
      return y;
    }
  }
};

// A block runs in passes of kPassFrames frames (the last one shorter), each
// split where the work stops depending on earlier frames:
//   1. the recurrences, frame by frame: the mono sum into the input follower
//      and through the high-pass into the detector's smoothing and peak hold;
//      beside them the output follower over the previous pass's output, so
//      that its chain overlaps this pass's instead of adding to it;
//   2. the static curve from each frame's held peak to its gain, a loop over
//      independent frames that the compiler vectorises;
//   3. both channels with their frame's gain, the dry/wet mix and the sums of
//      the stored outputs for the output follower, vectorised as well.
// The output follower takes the last pass after the loop. The inputs are
// read once, in loop 1, so in-place buffers work. Blocks of fewer than
// kPassesFrom frames run frame by frame through all the stages instead:
// there, setting up the passes costs more than it saves.
constexpr std::uint32_t kPassFrames = 24;
constexpr std::uint32_t kPassesFrom = 3;

struct TPass {
  double Input[2][kPassFrames];  // widened to 64 bits
  double Peak[kPassFrames];      // the detector's held peak
  double Gain[kPassFrames];      // the curve's gain
  double OutSum[kPassFrames];    // output 0 + output 1 as stored
};

// Loop 1. The output follower takes Pending frames of the previous pass's
// sums: none in the first pass, otherwise a full pass.
template <typename TCascade, typename TSample>
[[gnu::always_inline]] inline void DetectPass(TRecurrences<TCascade>& Block, const TSample* In0, const TSample* In1,
                                              std::uint32_t Frames, std::uint32_t Pending, TPass& Pass) {
  TRecurrences<TCascade> Local = Block;
  for (std::uint32_t i = 0; i < Frames; ++i) {
    const double x0 = In0[i], x1 = In1[i];
    Pass.Input[0][i] = x0;
    Pass.Input[1][i] = x1;
    Pass.Peak[i] = Local.Detect(x0, x1);
    if (Pending > 0) Local.FollowOutput(Pass.OutSum[i]);
  }
  for (std::uint32_t i = Frames; i < Pending; ++i) Local.FollowOutput(Pass.OutSum[i]);
  Block = Local;
}

// Loop 3, compiled once for each vector unit.
template <typename TSample>
[[gnu::always_inline]] inline void MixPass(const TChannelStage& Stage, TPass& Pass, TSample* Out0, TSample* Out1,
                                           std::uint32_t Frames) {
  const TChannelStage Local = Stage;  // not reloaded after each store to the outputs
  for (std::uint32_t i = 0; i < Frames; ++i) {
    const TSample y0 = Local.Mix<TSample>(Pass.Input[0][i], Pass.Gain[i]);
    const TSample y1 = Local.Mix<TSample>(Pass.Input[1][i], Pass.Gain[i]);
    Out0[i] = y0;
    Out1[i] = y1;
    Pass.OutSum[i] = static_cast<double>(y0) + static_cast<double>(y1);
  }
}

template <typename TSample>
void MixPassSse2(const TChannelStage& Stage, TPass& Pass, TSample* Out0, TSample* Out1, std::uint32_t Frames) {
  MixPass(Stage, Pass, Out0, Out1, Frames);
}

#if OMBREL_AVX2_VARIANTS
template <typename TSample>
OMBREL_TARGET_AVX2 void MixPassAvx2(const TChannelStage& Stage, TPass& Pass, TSample* Out0, TSample* Out1,
                                    std::uint32_t Frames) {
  MixPass(Stage, Pass, Out0, Out1, Frames);
}
#endif

template <typename TSample>
void MixPass(TVectorUnit Unit, const TChannelStage& Stage, TPass& Pass, TSample* Out0, TSample* Out1,
             std::uint32_t Frames) {
#if OMBREL_AVX2_VARIANTS
  if (Unit == TVectorUnit::Avx2) return MixPassAvx2(Stage, Pass, Out0, Out1, Frames);
#endif
  MixPassSse2(Stage, Pass, Out0, Out1, Frames);
}

// A block in passes; returns the last frame's gain. Inlined, like everything
// the block's recurrences pass through, so that their states never go
// through memory: read back from memory in pieces of another width than
// they were stored in, the value would wait until the store has left the
// core, and with it the rest of the block.
template <typename TCascade, typename TSample>
[[gnu::always_inline]] inline double ProcessInPasses(TRecurrences<TCascade>& Block, const TLevelingAmplifier& Amplifier,
                                                     const TChannelStage& Channels, TVectorUnit Unit,
                                                     const TSample* const* Inputs, TSample* const* Outputs,
                                                     std::uint32_t SampleFrames) {
  TPass Pass;
  std::uint32_t Pending = 0;
  for (std::uint32_t Start = 0; Start < SampleFrames; Start += kPassFrames) {
    const std::uint32_t Frames = std::min(kPassFrames, SampleFrames - Start);
    DetectPass(Block, Inputs[0] + Start, Inputs[1] + Start, Frames, Pending, Pass);
    Amplifier.CurveGains(Pass.Peak, Pass.Gain, Frames, Unit);
    MixPass(Unit, Channels, Pass, Outputs[0] + Start, Outputs[1] + Start, Frames);
    Pending = Frames;
  }
  for (std::uint32_t i = 0; i < Pending; ++i) Block.FollowOutput(Pass.OutSum[i]);
  return Pass.Gain[Pending - 1];
}

// A short block frame by frame; returns the last frame's gain.
template <typename TCascade, typename TSample>
[[gnu::always_inline]] inline double ProcessByFrame(TRecurrences<TCascade>& Block, const TLevelingAmplifier& Amplifier,
                                                    const TChannelStage& Channels, const TSample* const* Inputs,
                                                    TSample* const* Outputs, std::uint32_t SampleFrames) {
  TRecurrences<TCascade> Local = Block;
  const TLevelingAmplifier::TCurve Curve = Amplifier.Curve();
  double Gain = 0;
  for (std::uint32_t i = 0; i < SampleFrames; ++i) {
    const double x0 = Inputs[0][i], x1 = Inputs[1][i];
    Gain = Curve.Gain(Local.Detect(x0, x1));
    const TSample y0 = Channels.Mix<TSample, TPlainSelect>(x0, Gain);
    const TSample y1 = Channels.Mix<TSample, TPlainSelect>(x1, Gain);
    Outputs[0][i] = y0;
    Outputs[1][i] = y1;
    Local.FollowOutput(static_cast<double>(y0) + static_cast<double>(y1));
  }
  Block = Local;
  return Gain;
}

}  // namespace

template <typename TSample>
void TOmbrelDataModule::ProcessBlock(const TSample* const* Inputs, TSample* const* Outputs,
                                     std::uint32_t SampleFrames) {
  std::lock_guard Guard(*FCriticalSection);
  // Outside open and close there is nothing to process with: the audio passes through.
  if (!FOmbrels || !FHighpass) return CopyThrough(Inputs, Outputs, SampleFrames);
  if (SampleFrames == 0) return;
  switch (FHighpass->Order()) {
    case 1: ProcessWith<1>(Inputs, Outputs, SampleFrames); break;
    case 2: ProcessWith<2>(Inputs, Outputs, SampleFrames); break;
    case 3: ProcessWith<3>(Inputs, Outputs, SampleFrames); break;
    case 4: ProcessWith<4>(Inputs, Outputs, SampleFrames); break;
    default: ProcessWith<0>(Inputs, Outputs, SampleFrames);
  }
  PublishGainReduction();
}

template <std::uint32_t Order, typename TSample>
void TOmbrelDataModule::ProcessWith(const TSample* const* Inputs, TSample* const* Outputs, std::uint32_t SampleFrames) {
  TLevelingAmplifier& Amplifier = *FOmbrels;
  using TCascade = decltype(StartBlock<Order>(*FHighpass));
  TRecurrences<TCascade> Block{StartBlock<Order>(*FHighpass), Amplifier.Detector(),
                               FInLevel.load(std::memory_order_relaxed), FOutLevel.load(std::memory_order_relaxed),
                               FLevelFallOffFactor};
  const TChannelStage Channels{Amplifier.GainStage(), FMix[0], FMix[1]};
  const double LastGain = SampleFrames < kPassesFrom
                              ? ProcessByFrame(Block, Amplifier, Channels, Inputs, Outputs, SampleFrames)
                              : ProcessInPasses(Block, Amplifier, Channels, FVectorUnit, Inputs, Outputs, SampleFrames);
  EndBlock(*FHighpass, Block.Highpass);
  Amplifier.EndBlock(Block.Detector, LastGain);
  FInLevel.store(Block.InLevel, std::memory_order_relaxed);
  FOutLevel.store(Block.OutLevel, std::memory_order_relaxed);
  if (!AllFinite(Block.Detected, Block.Detector.OldInput, Block.Detector.Peak, Block.InLevel, Block.OutLevel))
    ClearNonFiniteStates(Block.Detected);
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
void TOmbrelDataModule::CopyThrough(const TSample* const* Inputs, TSample* const* Outputs, std::uint32_t SampleFrames) {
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
  if (FLevelFallOff_ms != 0 && Rate > 0) FLevelFallOffFactor = std::exp(-kLn2 / (FLevelFallOff_ms * 0.001 * Rate));
}
