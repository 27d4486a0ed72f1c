#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "ChangeCounter.h"
#include "DSP/LevelingAmplifier.h"

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();

// An amplifier as the plug-in opens it: unity input and output gain.
TLevelingAmplifier MakeAmplifier(double Knee, double Ratio) {
  TLevelingAmplifier Amplifier;
  Amplifier.SetInput_dB(0);
  Amplifier.SetOutput_dB(0);
  Amplifier.SetKnee(Knee);
  Amplifier.SetRatio(Ratio);
  return Amplifier;
}

TEST(LevelingAmplifier, TimeConstantFactors) {
  const struct {
    double Time_ms, SampleRate, Factor;
  } Cases[] = {{5, 44100, 0.99686141}, {1, 44100, 0.98440525}, {100, 44100, 0.99984284}, {0.2, 48000, 0.93034217}};
  for (const auto& Case : Cases) {
    TLevelingAmplifier Amplifier;
    Amplifier.SetSampleRate(Case.SampleRate);
    Amplifier.SetAttack_ms(Case.Time_ms);
    Amplifier.SetRelease_ms(Case.Time_ms);
    EXPECT_NEAR(Amplifier.AttackFactor(), Case.Factor, 5e-9) << Case.Time_ms;
    EXPECT_NEAR(Amplifier.ReleaseFactor(), Case.Factor, 5e-9) << Case.Time_ms;
  }
}

TEST(LevelingAmplifier, AttackTimeIsStoredAsMagnitude) {
  TLevelingAmplifier Amplifier;
  const double Factor = Amplifier.AttackFactor();
  Amplifier.SetAttack_ms(-5);
  EXPECT_EQ(Amplifier.Attack_ms(), 5);
  EXPECT_EQ(Amplifier.AttackFactor(), Factor);
  Amplifier.SetAttack_ms(0);
  EXPECT_EQ(Amplifier.AttackFactor(), 0);
}

TEST(LevelingAmplifier, SampleRateRecomputesFactorsWithoutNotification) {
  TLevelingAmplifier Amplifier;
  TChangeCounter Changes;
  Changes.Attach(Amplifier);
  Amplifier.SetSampleRate(48000);
  EXPECT_NEAR(Amplifier.AttackFactor(), std::exp(-std::log(2) / 240), 1e-15);
  EXPECT_NEAR(Amplifier.ReleaseFactor(), std::exp(-std::log(2) / 240), 1e-15);
  EXPECT_EQ(Changes.Count, 0);
}

TEST(FastLog2AndPower2, RoundingIsNearestWithTiesToEven) {
  for (float y : {0.5f, 1.5f, 2.5f, -0.5f, -1.5f, -2.5f, 0.49999997f, 3.7f, -3.7f, 126.5f, -126.5f, 4194303.5f})
    EXPECT_EQ(RoundToEven(y), std::nearbyint(y)) << y;
}

TEST(FastLog2AndPower2, WorkedValuesAndEveryInputDefined) {
  EXPECT_EQ(FastLog2(1), 1.4901161193847656e-08f);
  EXPECT_EQ(FastLog2(2), 1.0f);
  EXPECT_NEAR(FastLog2(10), std::log2(10.0), 1e-4);
  for (int i = -126; i <= 127; ++i) EXPECT_EQ(FastPower2(static_cast<float>(i)), std::ldexp(1.0f, i)) << i;
  EXPECT_NEAR(FastPower2(0.5f), std::sqrt(2.0), 2e-4);
  const struct { float In, Out; } Ends[] = {{128, Inf}, {1e30f, Inf}, {Inf, Inf}, {-127, 0}, {-1e30f, 0}, {-Inf, 0}};
  for (const auto& End : Ends) EXPECT_EQ(FastPower2(End.In), End.Out) << End.In;
  EXPECT_TRUE(std::isnan(FastPower2(std::numeric_limits<float>::quiet_NaN())));
}

// Bit patterns of the gain computer, from an independent evaluation of the
// documented 32-bit steps; the dB column is the published curve.
TEST(LevelingAmplifier, StaticCurveIsBitExact) {
  const struct {
    double Knee, Ratio, Peak;
    uint32_t GainBits;
    double Gain_dB;
  } Cases[] = {
      {0.5, 0.1, 0.1, 0x3f800000, 0},   {0.5, 0.1, 0.25, 0x3f800000, 0},  {0.5, 0.1, 0.5, 0x3f5b145c, -1.35},
      {0.5, 0.1, 1, 0x3f289f6f, -3.63}, {0.5, 0.1, 2, 0x3edf2de3, -7.21}, {0.5, 0.1, 4, 0x3e84343c, -11.76},
      {0, 0.5, 1, 0x3f800000, 0},       {0, 0.5, 2, 0x3f350050, -3.01},   {0, 0.5, 4, 0x3f000000, -6.02},
      {0, 0.5, 8, 0x3eb4ff71, -9.03},   {1, 0.1, 0.1, 0x3f812365, 0.08},
  };
  for (const auto& Case : Cases) {
    TLevelingAmplifier Amplifier = MakeAmplifier(Case.Knee, Case.Ratio);
    const double Gain = Amplifier.TranslatePeakToGain(Case.Peak);
    EXPECT_EQ(std::bit_cast<uint32_t>(static_cast<float>(Gain)), Case.GainBits) << Case.Knee << " " << Case.Peak;
    EXPECT_NEAR(20 * std::log10(Gain), Case.Gain_dB, 0.005) << Case.Knee << " " << Case.Peak;
    EXPECT_EQ(Amplifier.CharacteristicCurve(Case.Peak), Gain * Case.Peak);
  }
}

TEST(LevelingAmplifier, UnityGainBelowTheKneeAndAtRatioOne) {
  for (double Ratio : {0.01, 0.1, 0.5, 1.0})
    for (double Knee : {0.0, 0.3, 0.5, 0.9}) {
      TLevelingAmplifier Amplifier = MakeAmplifier(Knee, Ratio);
      const double KneeStart = (1 - Knee) * (1 - Knee);
      for (double Peak : {0.0, 0.5 * KneeStart, KneeStart}) EXPECT_EQ(Amplifier.TranslatePeakToGain(Peak), 1.0);
    }
  TLevelingAmplifier Unity = MakeAmplifier(0.5, 1);
  for (double Peak : {0.3, 1.0, 10.0, 1e6}) EXPECT_EQ(Unity.TranslatePeakToGain(Peak), 1.0);
}

// Run under the sanitizers: no input reaches an undefined conversion.
TEST(LevelingAmplifier, NonFiniteInputsAreHarmless) {
  const double NaN = std::numeric_limits<double>::quiet_NaN(), Huge = std::numeric_limits<double>::infinity();
  for (double Knee : {0.5, 3.0})  // a knee above 1 drives w below 0
    for (double Peak : {NaN, Huge, -Huge, 1e300, -5.0}) {
      TLevelingAmplifier Amplifier = MakeAmplifier(Knee, 0.1);
      const double Gain = Amplifier.TranslatePeakToGain(Peak);
      EXPECT_TRUE(std::isnan(Gain) || Gain >= 0) << Knee << " " << Peak;
      Amplifier.Sidechain(Peak);
      Amplifier.ProcessSample64(Peak);
    }
  TLevelingAmplifier Amplifier = MakeAmplifier(0.5, 0.1);
  EXPECT_EQ(Amplifier.TranslatePeakToGain(-5), 1);
}

TEST(LevelingAmplifier, CurveInDecibelsStaysFiniteForSilence) {
  TLevelingAmplifier Amplifier = MakeAmplifier(0.5, 0.1);
  EXPECT_NEAR(Amplifier.CharacteristicCurve_dB(-1000), -600, 1e-9);
  EXPECT_NEAR(Amplifier.CharacteristicCurve_dB(-1e6), -600, 1e-9);
  EXPECT_NEAR(Amplifier.CharacteristicCurve_dB(0), 20 * std::log10(Amplifier.CharacteristicCurve(1)), 1e-9);
}

TEST(LevelingAmplifier, AttackAndReleaseAreHalfLives) {
  TLevelingAmplifier Amplifier = MakeAmplifier(0.5, 0.1);
  Amplifier.SetAttack_ms(10);  // 441 samples at 44100 Hz
  for (int i = 0; i < 441; ++i) Amplifier.Sidechain(-0.8);
  EXPECT_NEAR(Amplifier.OldInput(), 0.4, 1e-9);

  Amplifier.SetAttack_ms(0);
  Amplifier.SetRelease_ms(10);
  Amplifier.Sidechain(0.8);
  for (int i = 0; i < 441; ++i) Amplifier.Sidechain(0);
  EXPECT_EQ(Amplifier.OldInput(), 0);
  EXPECT_NEAR(Amplifier.Peak(), 0.4, 1e-6);  // the peak passes through 32 bits on each rise
  EXPECT_EQ(Amplifier.GainReductionFactor(), Amplifier.TranslatePeakToGain(Amplifier.Peak()));
}

TEST(LevelingAmplifier, ResetClearsTheDetectorButKeepsTheGain) {
  TLevelingAmplifier Amplifier = MakeAmplifier(0.5, 0.1);
  for (int i = 0; i < 5000; ++i) Amplifier.Sidechain(2);
  const double Gain = Amplifier.GainReductionFactor();
  ASSERT_LT(Gain, 0.5);
  Amplifier.Reset();
  EXPECT_EQ(Amplifier.Peak(), 0);
  EXPECT_EQ(Amplifier.OldInput(), 0);
  EXPECT_EQ(Amplifier.GainReductionFactor(), Gain);
  Amplifier.Sidechain(2);
  EXPECT_GT(Amplifier.GainReductionFactor(), 0.99);  // the first frame starts from silence
}

TEST(LevelingAmplifier, ProcessingAppliesGainsAndColoration) {
  TLevelingAmplifier Fresh;
  EXPECT_EQ(Fresh.ProcessSample64(0.5), 0);  // silent until the gains are assigned
  EXPECT_EQ(Fresh.GainReduction_dB(), -std::numeric_limits<double>::infinity());

  TLevelingAmplifier Amplifier = MakeAmplifier(0.5, 1);
  Amplifier.Sidechain(0.3);
  EXPECT_EQ(Amplifier.ProcessSample64(0), static_cast<double>(1.4092749722749431e-07f));
  EXPECT_NEAR(Amplifier.ProcessSample64(0.5), 0.5, 1e-6);
  Amplifier.SetOutput_dB(6);
  EXPECT_NEAR(Amplifier.ProcessSample64(0.5), 0.5 * std::pow(10, 6 / 20.0), 1e-6);
  const double Input[3] = {0.1, -0.2, 0.3};
  double Block[3] = {0.1, -0.2, 0.3};
  Amplifier.ProcessBlock64(Block, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Block[i], Amplifier.ProcessSample64(Input[i]));
  Amplifier.SetInput_dB(-1000);
  EXPECT_EQ(Amplifier.ProcessSample64(0.5), 0);
}

// The gain stage at unity gains and gain 1 is the coloration alone.
TLevelingAmplifier UnityStage() {
  TLevelingAmplifier Amplifier = MakeAmplifier(0.5, 1);
  Amplifier.Sidechain(0);
  return Amplifier;
}

// Up to +12 dBFS the coloration is the documented polynomial, bit for bit, on both sides.
TEST(LevelingAmplifierColoration, IsThePolynomialUpToTheBound) {
  constexpr float A = 1.4092749722749431e-07f, B = -7.516661639783706e-07f, C = 1.152393906522775e-06f,
                  D = -6.311748848020216e-07f;
  auto Polynomial = [&](double x) { return A + x * (1 + x * (B + x * x * (C + x * x * D))); };
  TLevelingAmplifier Amplifier = UnityStage();
  for (double x : {0.0, 1e-9, 1e-3, 0.1, 0.5, 0.999, 1.0, 2.0, 3.3, std::nextafter(4.0, 0.0), 4.0})
    for (double Signed : {x, -x})
      EXPECT_EQ(std::bit_cast<uint64_t>(Amplifier.ProcessSample64(Signed)), std::bit_cast<uint64_t>(Polynomial(Signed)))
          << Signed;
}

// From -120 to +120 dBFS on both sides: finite, the input's sign, growing with
// it, within the fixed offset and 0.36 % of the input.
TEST(LevelingAmplifierColoration, StaysCloseToTheInputAtEveryLevel) {
  TLevelingAmplifier Amplifier = UnityStage();
  for (double Sign : {1.0, -1.0}) {
    double Previous = 0;
    for (int Tenth_dB = -1200; Tenth_dB <= 1200; ++Tenth_dB) {
      const double x = Sign * std::pow(10.0, Tenth_dB / 200.0), y = Amplifier.ProcessSample64(x);
      ASSERT_TRUE(std::isfinite(y) && std::signbit(y) == std::signbit(x)) << x << " gave " << y;
      ASSERT_GT(std::fabs(y), std::fabs(Previous)) << x;
      ASSERT_LE(std::fabs(y - x), 1.41e-7 + 0.0036 * std::fabs(x)) << x << " gave " << y;
      Previous = y;
    }
  }
}

// Where the polynomial hands over, neither the value nor the slope jumps.
TEST(LevelingAmplifierColoration, ContinuesWithoutAStepAtTheBound) {
  TLevelingAmplifier Amplifier = UnityStage();
  auto y = [&](double x) { return Amplifier.ProcessSample64(x); };
  for (double Bound : {4.0, -4.0}) {
    const double Ulp = std::nextafter(Bound, 2 * Bound) - Bound, h = 1e-4 * Bound;
    EXPECT_LE(std::fabs(y(Bound + Ulp) - y(Bound)), 2 * std::fabs(Ulp)) << Bound;
    const double Inside = (y(Bound) - y(Bound - h)) / h, Beyond = (y(Bound + h) - y(Bound)) / h;
    EXPECT_NEAR(Beyond, Inside, 1e-5) << Bound;
  }
}

// With the largest gains the plug-in sets, the largest inputs stay finite with their sign.
TEST(LevelingAmplifierColoration, TheLargestInputsStayFinite) {
  TLevelingAmplifier Amplifier = UnityStage();
  Amplifier.SetInput_dB(24);
  Amplifier.SetOutput_dB(24);
  for (double x : {1e30, 3.4028234663852886e38, 1e300, std::numeric_limits<double>::max()})
    for (double Signed : {x, -x}) {
      const double y = Amplifier.ProcessSample64(Signed);
      EXPECT_TRUE(std::isfinite(y) && std::signbit(y) == std::signbit(Signed)) << Signed << " gave " << y;
    }
}

TEST(LevelingAmplifierProgramDependentRelease, DerivesReleaseBounds) {
  TLevelingAmplifierProgramDependentRelease Amplifier;
  EXPECT_EQ(Amplifier.ProgramDependency(), 2);
  EXPECT_DOUBLE_EQ(Amplifier.MinReleaseFactor(), Amplifier.ReleaseFactor() * Amplifier.ReleaseFactor());
  EXPECT_DOUBLE_EQ(Amplifier.MaxReleaseFactor(), std::sqrt(Amplifier.ReleaseFactor()));
  Amplifier.SetProgramDependency(4);
  Amplifier.SetRelease_ms(100);
  EXPECT_DOUBLE_EQ(Amplifier.MinReleaseFactor(), std::pow(Amplifier.ReleaseFactor(), 4));
  EXPECT_DOUBLE_EQ(Amplifier.MaxReleaseFactor(), std::pow(Amplifier.ReleaseFactor(), 0.25));
}

}  // namespace

namespace {

// The select form must give the bits of (|d| + d) / 2 computed in 64 bits and rounded to 32.
TEST(PositivePart, EqualsHalfTheSumOfMagnitudeAndValue) {
  const double Cases[] = {0.0,
                          -0.0,
                          1e-45,
                          -1e-45,
                          1e-39,
                          -1e-39,
                          0.25,
                          -0.25,
                          3.4e38,
                          -3.4e38,
                          1e300,
                          -1e300,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          0.1,
                          -0.7,
                          1.0 + 1e-12};
  for (double x : Cases) {
    const float d = static_cast<float>(x);
    const float Formula = static_cast<float>((std::fabs(d) + static_cast<double>(d)) * 0.5);
    if (std::isnan(Formula))
      EXPECT_TRUE(std::isnan(PositivePart(x))) << x;
    else
      EXPECT_EQ(std::bit_cast<uint32_t>(PositivePart(x)), std::bit_cast<uint32_t>(Formula)) << x;
  }
  EXPECT_TRUE(std::isnan(PositivePart(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
