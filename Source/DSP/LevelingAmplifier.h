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

// Positive part of Value rounded to a 32-bit float d: (|d| + d) / 2. That is d
// itself for d > 0 and d - d otherwise (+0, or NaN for -inf and NaN), exactly,
// also with denormals flushed; the select form keeps the per-frame dependency
// chains short.
inline float PositivePart(double Value) {
  const float d = static_cast<float>(Value);
  return d > 0.0f ? d : d - d;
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

// Value rounded to the nearest integer, ties to even, for |Value| <= 2^22: the
// result of std::nearbyint in the default rounding mode, without the library
// call and its save of the floating-point environment. Adding 1.5 * 2^23
// leaves no fraction bits, so the hardware rounds exactly once.
inline float RoundToEven(float Value) {
  constexpr float Shift = 12582912.0f;  // 1.5 * 2^23
  return (Value + Shift) - Shift;
}

// 2^Value from the exponent of the nearest integer and a cubic in the rest.
// Below -127 it gives 0 and above 128 infinity (the ends of the float's
// exponent range); NaN stays NaN.
inline float FastPower2(float Value) {
  constexpr float Q0 = 0.6932926774024963f, Q1 = 0.24216297268867493f, Q2 = 0.05486688390374184f;
  if (std::isnan(Value)) return Value;
  const float y = Value < -127.0f ? -127.0f : (Value > 128.0f ? 128.0f : Value);
  const float Rounded = RoundToEven(y);
  const int i = static_cast<int>(Rounded);
  const double f = static_cast<float>(y - Rounded);                                   // -0.5 <= f <= 0.5
  const double Power2i = std::bit_cast<float>(static_cast<uint32_t>(i + 127) << 23);  // 0 and inf at the ends
  return static_cast<float>(Power2i * (f * (Q0 + f * (Q1 + f * Q2)) + 1));
}

class TCustomLevelingAmplifier : public TDspSampleRatePersistent, public IDspProcessor64 {
 public:
  TCustomLevelingAmplifier();

  // One detector step per frame: smoothing, peak hold with release, gain.
  virtual void Sidechain(double Input) {
    const double x = Input * FInputLevel;
    const double Level = std::fabs(x);
    FOldInput = Level + (FOldInput - Level) * FAttackFactor;
    FPeak = FPeak * FReleaseFactor;
    FPeak = FPeak + PositivePart(FOldInput - FPeak);
    FGain = TranslatePeakToGain(FPeak);
  }

  // Input gain, a faint fixed coloration, output gain and the current gain; no state changes.
  double ProcessSample64(double Input) override { return ApplyGain(Input, FGain); }

  // The same with a gain an earlier Sidechain call produced, so that a block's
  // detector pass can run ahead of its output pass.
  double ApplyGain(double Input, double Gain) const {
    constexpr float A = 1.4092749722749431e-07f, B = -7.516661639783706e-07f, C = 1.152393906522775e-06f,
                    D = -6.311748848020216e-07f;
    const double Input2 = Input * Input;
    return (FInputLevel * (A + Input * (1 + Input * (B + Input2 * (C + Input2 * D))))) * (FOutputLevel * Gain);
  }

  // ProcessSample64 over the block, in place; Sidechain is not called.
  void ProcessBlock64(double* Data, int32_t SampleCount) override;

  // The static curve, from a steady detector level (after input gain) to the gain factor.
  virtual double TranslatePeakToGain(double PeakLevel) {
    const double k = FKnee, r = FRatio;
    const double a = PeakLevel * FThresholdReci - (1 - k) * (1 - k);
    const double t = PositivePart(a);
    const double g = t * (t * 2.665590974740278 - 0.5469934844005947) + 1.2617566758998824;
    const double u = static_cast<float>(g * t / (g * t + 1));
    const double v = static_cast<float>(t - k * k * u);
    const float w = static_cast<float>(v + 1);
    const float y = static_cast<float>(FastLog2(w) * (r - 1));
    return FastPower2(y);
  }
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
