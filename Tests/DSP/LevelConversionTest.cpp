#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "../CommaLocale.h"
#include "DSP/Complex.h"
#include "DSP/FloatFormat.h"
#include "DSP/LevelConversion.h"

namespace {

TEST(LevelConversion, LinearToDecibel) {
  EXPECT_EQ(LinearToDecibel(1), 0);
  EXPECT_NEAR(LinearToDecibel(0.5), -6.0206, 1e-4);
  EXPECT_NEAR(LinearToDecibel(10), 20, 1e-12);
  EXPECT_EQ(LinearToDecibel(0), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(LinearToDecibel(-1)));
}

TEST(LevelConversion, DecibelToLinear) {
  EXPECT_EQ(DecibelToLinear(0), 1);
  EXPECT_NEAR(DecibelToLinear(-6), 0.501187, 1e-6);
  EXPECT_NEAR(DecibelToLinear(24), 15.848932, 1e-6);
  EXPECT_EQ(DecibelToLinear(-1000), 0);
  EXPECT_EQ(DecibelToLinear(-1e6), 0);
  EXPECT_NEAR(DecibelToLinear(-999.9) / 1.0116e-50, 1.0, 1e-4);  // about 1e-50, not 0
}

class FloatToStringTest : public ::testing::Test {
 protected:
  void TearDown() override { FormatSettings().DecimalSeparator = Saved; }
  const char Saved = FormatSettings().DecimalSeparator;
};

// The texts with a decimal point.
const struct {
  double Value;
  int32_t Precision;
  const char* Text;
} kGeneralFormatCases[] = {
    {0.5, 4, "0.5"},
    {100, 4, "100"},
    {2.63157, 4, "2.632"},
    {97.7654, 4, "97.77"},
    {-24, 4, "-24"},
    {0.2, 4, "0.2"},
    {500, 4, "500"},
    {50.5, 4, "50.5"},
    {-2.5, 5, "-2.5"},
    {20.00001, 5, "20"},
    {9999.96, 4, "1E4"},
    {123456, 4, "1.235E5"},
    {0.00001, 4, "0.00001"},
    {0.0000123456, 3, "0.0000123"},
    {0.000001, 4, "1E-6"},
    {-1.5e-7, 4, "-1.5E-7"},
    {1.0 / 3, -1, "0.333333333333333"},
    {0, 4, "0"},
    {std::numeric_limits<double>::infinity(), 4, "INF"},
};

TEST_F(FloatToStringTest, GeneralFormatWithSignificantDigits) {
  FormatSettings().DecimalSeparator = '.';
  for (const auto& Case : kGeneralFormatCases)
    EXPECT_EQ(FloatToStringWithPrecision(Case.Value, Case.Precision), Case.Text) << Case.Value;
}

// A host that set a comma locale changes nothing: the separator is the setting's alone.
TEST_F(FloatToStringTest, TheProcessLocaleChangesNothing) {
  const TCommaLocale German;
  ASSERT_TRUE(German.Active()) << TCommaLocale::kName << " is not installed";
  for (const char Separator : {'.', ','}) {
    FormatSettings().DecimalSeparator = Separator;
    for (const auto& Case : kGeneralFormatCases) {
      std::string Expected = Case.Text;
      std::replace(Expected.begin(), Expected.end(), '.', Separator);
      EXPECT_EQ(FloatToStringWithPrecision(Case.Value, Case.Precision), Expected) << Case.Value << " " << Separator;
    }
  }
}

TEST_F(FloatToStringTest, UsesTheProcessDecimalSeparator) {
  FormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(FloatToStringWithPrecision(0.5, 4), "0,5");
  EXPECT_EQ(FloatToStringWithPrecision(-1.5e-7, 4), "-1,5E-7");
}

TEST(ComplexHelpers, MultiplyBySquareAndPhase) {
  TComplex64 A{1, 1};
  ComplexMultiply2(A, TComplex64{1, 2});  // (1 + j)(1 + 2j)^2 = (1 + j)(-3 + 4j)
  EXPECT_EQ(A.Re, -7);
  EXPECT_EQ(A.Im, 1);
  EXPECT_DOUBLE_EQ(ComplexArgument(-1, 0), M_PI);
  EXPECT_DOUBLE_EQ(ComplexArgument(0, -2), -M_PI / 2);
  const TComplex64 E = ComplexFromAngle(0.3);
  EXPECT_EQ(E.Re, std::cos(0.3));
  EXPECT_EQ(E.Im, std::sin(0.3));
}

}  // namespace
