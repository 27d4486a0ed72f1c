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
#include "DSP/VectorUnit.h"

// How the gain computer chooses between two values it has computed. A plain
// select, which the compiler turns into a branch the processor predicts, is
// the shortest in a chain computed frame by frame. The compiler does not
// vectorise a loop with it, though: it moves arithmetic that may raise a flag
// (such as d - d below) into the select's arm and keeps that conditional. In
// loops over a block the choice is made on the bit patterns instead, which
// computes both values in every case. Both give the same bits.
struct TPlainSelect {
  static float Select(bool Condition, float IfTrue, float IfFalse) { return Condition ? IfTrue : IfFalse; }
};
struct TBitSelect {
  static float Select(bool Condition, float IfTrue, float IfFalse) {
    const uint32_t Mask = Condition ? ~0u : 0u;
    return std::bit_cast<float>((std::bit_cast<uint32_t>(IfTrue) & Mask) | (std::bit_cast<uint32_t>(IfFalse) & ~Mask));
  }
};

// Positive part of Value rounded to a 32-bit float d: (|d| + d) / 2. That is d
// itself for d > 0 and d - d otherwise (+0, or NaN for -inf and NaN), exactly,
// also with denormals flushed; the select form keeps the per-frame dependency
// chains short.
template <typename TChoice = TPlainSelect>
inline float PositivePart(double Value) {
  const float d = static_cast<float>(Value);
  return TChoice::Select(d > 0.0f, d, d - d);
}

// log2 from the float's exponent and a quartic in its mantissa; 1 gives
// 1.49e-8, 2 gives exactly 1. Meaningful for positive finite values only, but
// defined for every bit pattern.
inline float FastLog2(float Value) {
  constexpr float P0 = -0.08213435113430023f, P1 = 0.6497324705123901f, P2 = -2.1341779232025146f,
                  P3 = 4.086421966552734f, P4 = -1.5198421478271484f;
  const uint32_t Bits = std::bit_cast<uint32_t>(Value);
  const double m = std::bit_cast<float>((Bits & 0x807FFFFFu) + 0x3F800000u);  // 1 <= m < 2
  const int e = static_cast<int>((Bits >> 23) & 0xFFu) - 128;                 // unbiased exponent - 1
  return static_cast<float>(e + ((((P0 * m + P1) * m + P2) * m + P3) * m + P4));
}

// Adding 1.5 * 2^23 to a float of magnitude up to 2^22 leaves no fraction
// bits: the sum is rounded to an integer exactly once, and that integer is
// the sum's bit pattern less the shift's.
constexpr float kRoundingShift = 12582912.0f;
constexpr uint32_t kRoundingShiftBits = 0x4B400000u;

// Value rounded to the nearest integer, ties to even, for |Value| <= 2^22: the
// result of std::nearbyint in the default rounding mode, without the library
// call and its save of the floating-point environment.
inline float RoundToEven(float Value) { return (Value + kRoundingShift) - kRoundingShift; }

// 2^Value from the exponent of the nearest integer and a cubic in the rest.
// Below -127 it gives 0 and above 128 infinity (the ends of the float's
// exponent range); NaN stays NaN (quiet). The nearest integer is read from
// the rounding sum's bits rather than converted, so that every input is
// defined and loops over it vectorise.
template <typename TChoice = TPlainSelect>
inline float FastPower2(float Value) {
  constexpr float Q0 = 0.6932926774024963f, Q1 = 0.24216297268867493f, Q2 = 0.05486688390374184f;
  const float Floored = TChoice::Select(Value < -127.0f, -127.0f, Value);
  const float y = TChoice::Select(Floored > 128.0f, 128.0f, Floored);
  const float Shifted = y + kRoundingShift;
  const float Rounded = Shifted - kRoundingShift;                                // RoundToEven(y)
  const uint32_t i = std::bit_cast<uint32_t>(Shifted) - kRoundingShiftBits;      // Rounded as an integer
  const double f = static_cast<float>(y - Rounded);                              // -0.5 <= f <= 0.5
  const double Power2i = std::bit_cast<float>((i + 127u) << 23);                 // 0 and inf at the ends
  return static_cast<float>(Power2i * (f * (Q0 + f * (Q1 + f * Q2)) + 1));
}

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
  };

  // Input gain, a faint fixed coloration, output gain and a frame's gain.
  struct TGainStage {
    double InputLevel, OutputLevel;
    double Apply(double Input, double Gain) const {
      constexpr float A = 1.4092749722749431e-07f, B = -7.516661639783706e-07f, C = 1.152393906522775e-06f,
                      D = -6.311748848020216e-07f;
      const double Input2 = Input * Input;
      return (InputLevel * (A + Input * (1 + Input * (B + Input2 * (C + Input2 * D))))) * (OutputLevel * Gain);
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
  double FPeak = 0;        // detector level after peak hold with release
  double FKnee = 0.5;
  double FGain = 0;        // from the last Sidechain call
  double FRatio = 1;       // log-domain slope above the knee: 0.1 means 10:1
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
