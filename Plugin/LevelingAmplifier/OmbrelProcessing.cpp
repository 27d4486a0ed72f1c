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

// A block runs in passes of kPassFrames frames (the last one shorter) through
// three stages, split where the work stops depending on earlier frames:
//   1. detect: frame by frame, the mono sum into the input follower and
//      through the high-pass into the detector's smoothing and peak hold;
//   2. curve and mix: the static curve from each frame's held peak to its
//      gain, both channels with their frame's gain, the dry/wet mix and the
//      sums of the stored outputs, over independent frames, vectorised;
//   3. follow: the output follower over those sums, frame by frame.
// Stages 1 and 3 are chains of dependent steps that leave the processor
// mostly waiting; stage 2 is throughput work. So the stages are pipelined:
// step s detects pass s and, beside it frame by frame, follows pass
// s - kFollowLag, then curves and mixes pass s - kMixLag, and the processor
// runs each pass's vector work in the gaps of the next pass's chains instead
// of after them. The lags also keep each stage's reads a pass behind the
// stores of the stage before: read in pieces of another width than they were
// stored in, a value not yet written waits for its store, and with it the
// chain. A pass is one group of the curve's interleaved vectors; the passes
// of a block take turns in a ring of kRingPasses buffers. The inputs are read
// once, in stage 1, so in-place buffers work. Blocks of fewer than
// kPassesFrom frames run frame by frame through all the stages instead:
// there, setting up the passes costs more than it saves.
constexpr std::uint32_t kPassFrames = TLevelingAmplifier::TCurve::kGroupFrames;
constexpr std::uint32_t kPassesFrom = 3;
constexpr std::uint32_t kMixLag = 1;
constexpr std::uint32_t kFollowLag = 2;
constexpr std::uint32_t kRingPasses = 4;
static_assert(kMixLag < kFollowLag && kFollowLag < kRingPasses, "a pass's buffer would be reused too early");

struct TPass {
  double Input[2][kPassFrames];  // widened to 64 bits
  double Peak[kPassFrames];      // the detector's held peak
  double Gain[kPassFrames];      // the curve's gain
  double OutSum[kPassFrames];    // output 0 + output 1 as stored
};

// Stages 1 and 3: Frames of Pass from frame Start of the inputs, and
// FollowFrames of Earlier, frame by frame side by side when both are full
// passes, so that the chains interleave.
template <typename TCascade, typename TSample>
[[gnu::always_inline]] inline void DetectPass(TRecurrences<TCascade>& Local, const TSample* const* Inputs,
                                              std::uint32_t Start, std::uint32_t Frames, TPass& Pass,
                                              const TPass& Earlier, std::uint32_t FollowFrames) {
  const TSample *In0 = Inputs[0], *In1 = Inputs[1];
  const auto Detect = [&](std::uint32_t i) __attribute__((always_inline)) {
    const double x0 = In0[Start + i], x1 = In1[Start + i];
    Pass.Input[0][i] = x0;
    Pass.Input[1][i] = x1;
    Pass.Peak[i] = Local.Detect(x0, x1);
  };
  const auto Follow = [&](std::uint32_t i) __attribute__((always_inline)) { Local.FollowOutput(Earlier.OutSum[i]); };
  if (Frames == kPassFrames && FollowFrames == kPassFrames) {
    for (std::uint32_t i = 0; i < kPassFrames; ++i) Detect(i), Follow(i);
    return;
  }
  for (std::uint32_t i = 0; i < Frames; ++i) Detect(i);
  for (std::uint32_t i = 0; i < FollowFrames; ++i) Follow(i);
}

// Stage 2, compiled once for each vector unit; a full pass as one group of
// the curve and with the constant count, so that its loops compile without
// remainders.
template <typename TSample>
[[gnu::always_inline]] inline void CurveAndMixPass(const TLevelingAmplifier::TCurve& Curve, const TChannelStage& Stage,
                                                   TPass& Pass, TSample* Out0, TSample* Out1, std::uint32_t Frames) {
  // Copies, not reloaded after each store to the gains and the outputs.
  const TLevelingAmplifier::TCurve LocalCurve = Curve;
  const TChannelStage LocalStage = Stage;
  const auto Mix = [&](std::uint32_t Count) __attribute__((always_inline)) {
    for (std::uint32_t i = 0; i < Count; ++i) {
      const TSample y0 = LocalStage.Mix<TSample>(Pass.Input[0][i], Pass.Gain[i]);
      const TSample y1 = LocalStage.Mix<TSample>(Pass.Input[1][i], Pass.Gain[i]);
      Out0[i] = y0;
      Out1[i] = y1;
      Pass.OutSum[i] = static_cast<double>(y0) + static_cast<double>(y1);
    }
  };
  if (Frames == kPassFrames) {
    LocalCurve.GroupGains(Pass.Peak, Pass.Gain);
    Mix(kPassFrames);
  } else {
    LocalCurve.Gains(Pass.Peak, Pass.Gain, Frames);
    Mix(Frames);
  }
}

template <typename TSample>
void CurveAndMixPassSse2(const TLevelingAmplifier::TCurve& Curve, const TChannelStage& Stage, TPass& Pass,
                         TSample* Out0, TSample* Out1, std::uint32_t Frames) {
  CurveAndMixPass(Curve, Stage, Pass, Out0, Out1, Frames);
}

#if OMBREL_AVX2_VARIANTS
template <typename TSample>
OMBREL_TARGET_AVX2 void CurveAndMixPassAvx2(const TLevelingAmplifier::TCurve& Curve, const TChannelStage& Stage,
                                            TPass& Pass, TSample* Out0, TSample* Out1, std::uint32_t Frames) {
  CurveAndMixPass(Curve, Stage, Pass, Out0, Out1, Frames);
}
#endif

template <typename TSample>
using TCurveAndMixPass = void (*)(const TLevelingAmplifier::TCurve&, const TChannelStage&, TPass&, TSample*, TSample*,
                                  std::uint32_t);

template <typename TSample>
TCurveAndMixPass<TSample> CurveAndMixPassFor(TVectorUnit Unit) {
#if OMBREL_AVX2_VARIANTS
  if (Unit == TVectorUnit::Avx2) return &CurveAndMixPassAvx2<TSample>;
#endif
  return &CurveAndMixPassSse2<TSample>;
}

// A block in passes; returns the last frame's gain. Inlined, like everything
// the block's recurrences pass through, so that their states stay in
// registers but around the call of stage 2, once a pass: read back from
// memory in pieces of another width than they were stored in, the value
// would wait until the store has left the core, and with it the rest of the
// block.
template <typename TCascade, typename TSample>
[[gnu::always_inline]] inline double ProcessInPasses(TRecurrences<TCascade>& Block, const TLevelingAmplifier& Amplifier,
                                                     const TChannelStage& Channels, TVectorUnit Unit,
                                                     const TSample* const* Inputs, TSample* const* Outputs,
                                                     std::uint32_t SampleFrames) {
  TRecurrences<TCascade> Local = Block;
  const TLevelingAmplifier::TCurve Curve = Amplifier.Curve();
  const TCurveAndMixPass<TSample> CurveAndMix = CurveAndMixPassFor<TSample>(Unit);
  TPass Ring[kRingPasses];
  const std::uint32_t Passes = (SampleFrames + kPassFrames - 1) / kPassFrames;
  const std::uint32_t LastFrames = SampleFrames - (Passes - 1) * kPassFrames;
  const auto FramesOf = [&](std::uint32_t p) { return p + 1 < Passes ? kPassFrames : LastFrames; };
  for (std::uint32_t Step = 0; Step < Passes + kFollowLag; ++Step) {
    DetectPass(Local, Inputs, Step * kPassFrames, Step < Passes ? FramesOf(Step) : 0, Ring[Step % kRingPasses],
               Ring[(Step + kRingPasses - kFollowLag) % kRingPasses],
               Step >= kFollowLag ? FramesOf(Step - kFollowLag) : 0);
    if (Step >= kMixLag && Step - kMixLag < Passes) {
      const std::uint32_t p = Step - kMixLag;
      CurveAndMix(Curve, Channels, Ring[p % kRingPasses], Outputs[0] + p * kPassFrames, Outputs[1] + p * kPassFrames,
                  FramesOf(p));
    }
  }
  Block = Local;
  return Ring[(Passes - 1) % kRingPasses].Gain[LastFrames - 1];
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
