// The static curve over a block and over one group of frames side by side, as
// the plug-in's passes compute it, on every vector unit: the same bits as the
// curve of one frame, for every setting at the ends of its range and every
// kind of detector level.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "DSP/LevelingAmplifier.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

uint64_t Bits(double x) { return std::bit_cast<uint64_t>(x); }
uint32_t Bits(float x) { return std::bit_cast<uint32_t>(x); }

// Detector levels of every kind: zero, denormal and tiny, each side of the
// knee's start, the steps of the worked example, huge, infinite, negative,
// NaN; and a sweep, so that the vector loops and their remainders both run.
std::vector<double> Peaks(double Knee) {
  const double KneeStart = (1 - Knee) * (1 - Knee);
  std::vector<double> Result = {0.0,
                                -0.0,
                                4.9e-324,
                                1e-310,
                                1e-30,
                                1e-8,
                                KneeStart,
                                std::nextafter(KneeStart, 0.0),
                                std::nextafter(KneeStart, 2.0),
                                0.25,
                                0.5,
                                1,
                                2,
                                4,
                                1e6,
                                1e300,
                                Inf,
                                -Inf,
                                -1,
                                NaN};
  for (int i = 0; i < 203; ++i) Result.push_back(std::pow(10.0, -6 + i * 0.05));
  return Result;
}

// A group of the curve compiled for each vector unit, as the plug-in's full passes compile it.
void GroupGainsSse2(TLevelingAmplifier::TCurve Curve, const double* Peaks, double* Gains) {
  Curve.GroupGains(Peaks, Gains);
}
#if OMBREL_AVX2_VARIANTS
OMBREL_TARGET_AVX2 void GroupGainsAvx2(TLevelingAmplifier::TCurve Curve, const double* Peaks, double* Gains) {
  Curve.GroupGains(Peaks, Gains);
}
#endif
void GroupGains(TVectorUnit Unit, const TLevelingAmplifier::TCurve& Curve, const double* Peaks, double* Gains) {
#if OMBREL_AVX2_VARIANTS
  if (Unit == TVectorUnit::Avx2) return GroupGainsAvx2(Curve, Peaks, Gains);
#endif
  GroupGainsSse2(Curve, Peaks, Gains);
}

class BlockCurve : public ::testing::TestWithParam<TVectorUnit> {
 protected:
  void SetUp() override {
    if (!HasVectorUnit(GetParam())) GTEST_SKIP() << "this processor lacks the unit";
  }
};

TEST_P(BlockCurve, GivesTheBitsOfTheFrameCurve) {
  for (double Knee : {0.0, 0.05, 0.5, 1.0})
    for (double Ratio : {0.01, 0.1, 0.5, 0.99, 1.0})
      for (double Threshold : {1.0, 0.3}) {
        TLevelingAmplifier Amplifier;
        Amplifier.SetKnee(Knee);
        Amplifier.SetRatio(Ratio);
        Amplifier.SetThreshold(Threshold);
        const std::vector<double> In = Peaks(Knee);
        // Every count up to a few vectors' worth, then the whole list.
        for (size_t Count = 1; Count <= In.size(); Count = Count < 20 ? Count + 1 : In.size()) {
          std::vector<double> Gains(Count, -1.0);
          Amplifier.CurveGains(In.data(), Gains.data(), static_cast<uint32_t>(Count), GetParam());
          for (size_t i = 0; i < Count; ++i)
            ASSERT_EQ(Bits(Gains[i]), Bits(Amplifier.TranslatePeakToGain(In[i])))
                << "knee " << Knee << " ratio " << Ratio << " threshold " << Threshold << " peak " << In[i] << " count "
                << Count;
          if (Count == In.size()) break;
        }
      }
}

TEST_P(BlockCurve, GroupGivesTheBitsOfTheFrameCurve) {
  constexpr size_t Group = TLevelingAmplifier::TCurve::kGroupFrames;
  for (double Knee : {0.0, 0.05, 0.5, 1.0})
    for (double Ratio : {0.01, 0.1, 0.5, 0.99, 1.0})
      for (double Threshold : {1.0, 0.3}) {
        TLevelingAmplifier Amplifier;
        Amplifier.SetKnee(Knee);
        Amplifier.SetRatio(Ratio);
        Amplifier.SetThreshold(Threshold);
        const std::vector<double> In = Peaks(Knee);
        for (size_t Start = 0; Start + Group <= In.size(); Start += Group) {
          double Gains[Group];
          GroupGains(GetParam(), Amplifier.Curve(), In.data() + Start, Gains);
          for (size_t i = 0; i < Group; ++i)
            ASSERT_EQ(Bits(Gains[i]), Bits(Amplifier.TranslatePeakToGain(In[Start + i])))
                << "knee " << Knee << " ratio " << Ratio << " threshold " << Threshold << " peak " << In[Start + i];
        }
      }
}

INSTANTIATE_TEST_SUITE_P(VectorUnits, BlockCurve, ::testing::Values(TVectorUnit::Sse2, TVectorUnit::Avx2),
                         [](const ::testing::TestParamInfo<TVectorUnit>& Info) {
                           return Info.param == TVectorUnit::Avx2 ? "Avx2" : "Sse2";
                         });

// The two ways of choosing give the same bits, NaN payloads and signed zeros included.
TEST(CurveSelection, BitSelectionEqualsThePlainSelect) {
  const float FloatNaN = std::numeric_limits<float>::quiet_NaN();
  const double Values[] = {0.0,  -0.0, 1e-45, -1e-45, 1e-39, -1e-39, 0.25,   -0.25, 3.4e38, -3.4e38, 1e300, -1e300, Inf,
                           -Inf, NaN,  -NaN,  0.1,    -0.7,  126.5,  -126.5, 127.5, -127.5, 128.0,   129.0, -128.0};
  for (double x : Values) {
    EXPECT_EQ(Bits(PositivePart<TBitSelect>(x)), Bits(PositivePart<TPlainSelect>(x))) << x;
    const float y = static_cast<float>(x);
    EXPECT_EQ(Bits(FastPower2<TBitSelect>(y)), Bits(FastPower2<TPlainSelect>(y))) << x;
  }
  EXPECT_TRUE(std::isnan(FastPower2<TBitSelect>(FloatNaN)));
}

}  // namespace
