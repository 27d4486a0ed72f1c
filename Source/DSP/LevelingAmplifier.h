// The leveling amplifier: a feed-forward gain computer with a separate
// detector input. Per frame, Sidechain runs once on the detector signal and
// computes the gain; ProcessSample64 then applies it to every channel, so the
// channels stay gain-linked. The gain computer works in 32-bit floats on
// polynomial approximations of log2 and 2^x, so that renders are bit-identical
// on every machine.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "DSP/DspPersistent.h"
#include "DSP/DspProcessor.h"
#include "DSP/FastApproximation.h"
#include "DSP/VectorUnit.h"

class TCustomLevelingAmplifier : public TDspSampleRatePersistent, public IDspProcessor64 {
 public:
  // The three stages of a frame as values a caller can hold in locals, so that
  // a loop over a block keeps them in registers and needs no reload after a
  // store to its own arrays. Sidechain, TranslatePeakToGain and ProcessSample64
  // are these stages on the amplifier's fields.

  // The detector's recurrence: smoothing of the rectified level and peak hold with release.
  struct TDetector {
    double InputLevel, AttackFactor, ReleaseFactor;
    double OldInput, Peak;
    // One frame; returns the held peak.
    double Step(double Input) {
      const double Level = std::fabs(Input * InputLevel);
      OldInput = Level + (OldInput - Level) * AttackFactor;
      Peak = Peak * ReleaseFactor;
      Peak = Peak + PositivePart(OldInput - Peak);
      return Peak;
    }
  };

  // The static curve, from a steady detector level (after input gain) to the
  // gain factor; TBitSelect for loops over a block (see TPlainSelect).
  struct TCurve {
    double Knee, Ratio, ThresholdReci;
    template <typename TChoice = TPlainSelect>
    double Gain(double PeakLevel) const {
      const double k = Knee, r = Ratio;
      const double a = PeakLevel * ThresholdReci - (1 - k) * (1 - k);
      const double t = PositivePart<TChoice>(a);
      const double g = t * (t * 2.665590974740278 - 0.5469934844005947) + 1.2617566758998824;
      const double u = static_cast<float>(g * t / (g * t + 1));
      const double v = static_cast<float>(t - k * k * u);
      const float w = static_cast<float>(v + 1);
      const float y = static_cast<float>(FastLog2(w) * (r - 1));
      return FastPower2<TChoice>(y);
    }
    // Gains[i] = Gain(Peaks[i]) for Count frames, independent of each other:
    // a loop the compiler vectorises for the vector unit of the function this
    // is inlined into.
    [[gnu::always_inline]] void Gains(const double* Peaks, double* Gains, uint32_t Count) const {
      for (uint32_t i = 0; i < Count; ++i) Gains[i] = Gain<TBitSelect>(Peaks[i]);
    }
    // The same for kGroupFrames frames. Each vector's curve is one long chain
    // of dependent steps whose waiting operations take most of the
    // processor's window, so vectors run one after the other barely overlap.
    // Written out side by side, the frames of a group become several vectors
    // whose steps interleave. Only as code of its own, not as the body of a
    // loop over groups: the compiler then vectorises across groups, and
    // leaves fewer than several groups to scalar code.
    static constexpr uint32_t kGroupFrames = 16;
    [[gnu::always_inline]] void GroupGains(const double* Peaks, double* Gains) const {
#pragma GCC unroll 16
      for (uint32_t i = 0; i < kGroupFrames; ++i) Gains[i] = Gain<TBitSelect>(Peaks[i]);
    }
  };

  // Input gain, a faint fixed coloration, output gain and a frame's gain;
  // TPlainSelect where a frame is computed alone (see TPlainSelect).
  struct TGainStage {
    double InputLevel, OutputLevel;
    template <typename TChoice = TBitSelect>
    double Apply(double Input, double Gain) const {
      return (InputLevel * Coloration<TChoice>(Input)) * (OutputLevel * Gain);
    }

    // A + x + B x^2 + C x^4 + D x^6, a constant offset of about -137 dB and
    // faint even-order terms, up to |x| = 4 (+12 dBFS): there it is within
    // 0.06 % of x, with a slope of 0.9964 to 1.0036. Beyond, its x^6 term
    // would take over (falling from +21.7 dBFS, turning positive samples
    // negative from +24.8 dBFS, growing as x^6 for negative ones), so there
    // the polynomial's tangent at the bound continues it: no step in value or
    // slope, the input's sign, growing with the input. Inputs beyond 2^1000
    // count as 2^1000, so that no gain below 2^23 (+138 dB) makes the stage overflow.
    template <typename TChoice = TBitSelect>
    static double Coloration(double Input) {
      constexpr float A = 1.4092749722749431e-07f, B = -7.516661639783706e-07f, C = 1.152393906522775e-06f,
                      D = -6.311748848020216e-07f;
      constexpr double Bound = 4, Limit = 0x1p1000;
      // The polynomial's slope, 1 + x (2B + 4C x^2 + 6D x^4), is 1 + x * Tilt at x = +-Bound.
      constexpr double Tilt = 2.0 * B + Bound * Bound * (4.0 * C + Bound * Bound * (6.0 * D));
      const double x = Clamp<TChoice>(Input, -Bound, Bound);
      const double x2 = x * x;
      const double Polynomial = A + x * (1 + x * (B + x2 * (C + x2 * D)));
      return Polynomial + (1 + Tilt * x) * (Clamp<TChoice>(Input, -Limit, Limit) - x);
    }
  };

  TCustomLevelingAmplifier();

  TDetector Detector() const { return {FInputLevel, FAttackFactor, FReleaseFactor, FOldInput, FPeak}; }
  TCurve Curve() const { return {FKnee, FRatio, FThresholdReci}; }
  TGainStage GainStage() const { return {FInputLevel, FOutputLevel}; }
  // Takes back the detector state a block ended with and the gain of its last frame.
  void EndBlock(const TDetector& Detector, double LastGain) {
    FOldInput = Detector.OldInput;
    FPeak = Detector.Peak;
    FGain = LastGain;
  }

  // One detector step per frame: smoothing, peak hold with release, gain.
  virtual void Sidechain(double Input) {
    TDetector Stage = Detector();
    const double HeldPeak = Stage.Step(Input);
    FOldInput = Stage.OldInput;
    FPeak = Stage.Peak;
    FGain = TranslatePeakToGain(HeldPeak);
  }

  // Input gain, a faint fixed coloration, output gain and the current gain; no state changes.
  double ProcessSample64(double Input) override { return GainStage().Apply(Input, FGain); }

  // ProcessSample64 over the block, in place; Sidechain is not called.
  void ProcessBlock64(double* Data, int32_t SampleCount) override;

  virtual double TranslatePeakToGain(double PeakLevel) { return Curve().Gain(PeakLevel); }
  // Gains[i] = Curve().Gain(Peaks[i]) for Count frames, on the given vector unit.
  void CurveGains(const double* Peaks, double* Gains, uint32_t Count, TVectorUnit Unit) const;
  // Output level for a steady input level, and the same in dB (finite for silence: -600 dB).
  virtual double CharacteristicCurve(double InputLevel);
  virtual double CharacteristicCurve_dB(double InputLevel_dB);

  // Clears the detector; the gain follows at the next Sidechain call.
  void Reset();

  double GainReductionFactor() const { return FGain; }
  double GainReduction_dB() const;
  double Input_dB() const;
  void SetInput_dB(double Value);
  double Output_dB() const;
  void SetOutput_dB(double Value);
  double Attack_ms() const { return FAttack_ms; }
  void SetAttack_ms(double Value);
  double Release_ms() const { return FRelease_ms; }
  void SetRelease_ms(double Value);
  double Ratio() const { return FRatio; }
  virtual void SetRatio(double Value);
  double Threshold() const { return FThreshold; }
  void SetThreshold(double Value);
  double Knee() const { return FKnee; }
  void SetKnee(double Value);

  double AttackFactor() const { return FAttackFactor; }
  double ReleaseFactor() const { return FReleaseFactor; }
  double OldInput() const { return FOldInput; }
  double Peak() const { return FPeak; }

 protected:
  virtual void CalculateAttackFactor();
  virtual void CalculateReleaseFactor();
  void SampleRateChanged() override;

  // Per-sample coefficient of a half-life of Time_ms at the current rate; 0 for 0 ms.
  double HalfLifeFactor(double Time_ms) const;

  double FOldInput = 0;    // attack-smoothed, rectified detector level
  double FInputLevel = 0;  // linear
  double FOutputLevel = 0;
  double FPeak = 0;  // detector level after peak hold with release
  double FKnee = 0.5;
  double FGain = 0;   // from the last Sidechain call
  double FRatio = 1;  // log-domain slope above the knee: 0.1 means 10:1
  double FRelease_ms = 5;
  double FAttack_ms = 5;
  double FReleaseFactor = 0;
  double FAttackFactor = 0;
  double FThreshold = 1;
  double FThresholdReci = 1;
};

class TLevelingAmplifier final : public TCustomLevelingAmplifier {};

// Derives the faster and slower release factors a program-dependent release
// would blend between; the detector itself is that of the base class.
class TLevelingAmplifierProgramDependentRelease final : public TCustomLevelingAmplifier {
 public:
  TLevelingAmplifierProgramDependentRelease();

  double ProgramDependency() const { return FProgramDependency; }
  void SetProgramDependency(double Value);
  double MinReleaseFactor() const { return FMinReleaseFactor; }
  double MaxReleaseFactor() const { return FMaxReleaseFactor; }

 protected:
  void CalculateReleaseFactor() override;

 private:
  double FMinReleaseFactor = 0;
  double FMaxReleaseFactor = 0;
  double FProgramDependency = 2;
};
