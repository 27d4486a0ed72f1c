// Parameter properties: the four curves both ways, setter side effects,
// assignment and categories.
#include <cmath>
#include <functional>
#include <limits>

#include "ParameterModule.h"

namespace {

using ParameterPropertyTests = ParameterFixture;

struct TMappingCase {
  TCurveType Curve;
  float Factor;
  float Min, Max;
  float Normalised, Real;
};

TEST_F(ParameterPropertyTests, WorkedValuesMapToThirtyTwoBitPrecisionAndBack) {
  const TMappingCase Cases[] = {
      {ctLogarithmic, 50, 0.2f, 20, 0, 0.2f},          {ctLogarithmic, 50, 0.2f, 20, 0.25f, 0.8622487f},
      {ctLogarithmic, 50, 0.2f, 20, 0.5f, 2.6320057f}, {ctLogarithmic, 50, 0.2f, 20, 1, 20},
      {ctLogarithmic, 20, 10, 500, 0.5f, 97.7731f},    {ctLinear, 1, -24, 24, 0.5f, 0},
      {ctExponential, 10, 0, 100, 0.5f, 74.72217f},    {ctFrequencyScale, 1, 20, 20000, 0.5f, 632.1589f},
  };
  for (const TMappingCase& c : Cases) {
    TCustomVstParameterProperty& p = AddParameter(c.Min, c.Max, c.Curve, c.Factor);
    SCOPED_TRACE(testing::Message() << "curve " << c.Curve << " at " << c.Normalised);
    EXPECT_FLOAT_EQ(p.VSTParameter2Parameter(c.Normalised), c.Real);
    EXPECT_NEAR(p.Parameter2VSTParameter(c.Real), c.Normalised, 2e-7);
  }
}

TEST_F(ParameterPropertyTests, EveryCurveRoundTripsInsideTheRangeAndClampsOutsideIt) {
  for (TCurveType Curve : {ctLinear, ctLogarithmic, ctExponential, ctFrequencyScale}) {
    TCustomVstParameterProperty& p = AddParameter(0.2f, 20, Curve, 50);
    SCOPED_TRACE(testing::Message() << "curve " << Curve);
    for (float v : {0.0f, 0.25f, 0.5f, 1.0f})
      EXPECT_NEAR(p.Parameter2VSTParameter(p.VSTParameter2Parameter(v)), v, 3e-7);
    EXPECT_EQ(p.VSTParameter2Parameter(-0.5f), 0.2f);
    EXPECT_EQ(p.VSTParameter2Parameter(1.7f), 20.0f);
    EXPECT_EQ(p.VSTParameter2Parameter(-std::numeric_limits<float>::infinity()), 0.2f);
    for (float Below : {0.1f, 0.0f, -1000.0f, -std::numeric_limits<float>::infinity()})
      EXPECT_EQ(p.Parameter2VSTParameter(Below), 0.0f) << Below;
    for (float Above : {20.5f, 1e30f, std::numeric_limits<float>::infinity()})
      EXPECT_EQ(p.Parameter2VSTParameter(Above), 1.0f) << Above;
    EXPECT_TRUE(std::isnan(p.VSTParameter2Parameter(std::nanf(""))));
    EXPECT_TRUE(std::isnan(p.Parameter2VSTParameter(std::nanf(""))));
  }
}

TEST_F(ParameterPropertyTests, ConfigurationsWithoutACurveMapFinitely) {
  TCustomVstParameterProperty& FarBelow = AddParameter(1, 1000, ctLogarithmic, 1000);
  EXPECT_EQ(FarBelow.Parameter2VSTParameter(0), 0.0f);
  TCustomVstParameterProperty& Flat = AddParameter(5, 5);
  EXPECT_EQ(Flat.Parameter2VSTParameter(5), 0.0f);
  EXPECT_EQ(Flat.VSTParameter2Parameter(0.7f), 5.0f);
  TCustomVstParameterProperty& ZeroFactor = AddParameter(0, 10, ctExponential);
  ZeroFactor.SetCurveFactor(0);
  EXPECT_EQ(ZeroFactor.VSTParameter2Parameter(0.5f), 5.0f);
  EXPECT_EQ(ZeroFactor.Parameter2VSTParameter(5), 0.5f);
  TCustomVstParameterProperty& FromZeroHertz = AddParameter(0, 1000, ctFrequencyScale);
  for (float v : {0.0f, 0.5f, 1.0f})
    EXPECT_NEAR(FromZeroHertz.Parameter2VSTParameter(FromZeroHertz.VSTParameter2Parameter(v)), v, 1e-6);
}

// The host's own calls: the normalised value it set comes back for as long as
// the real value is the one it mapped to, under the same mapping.
TEST_F(ParameterPropertyTests, TheHostsOwnValueComesBackWhileItsRealValueStays) {
  TCustomVstParameterProperty& p = AddParameter(0.2f, 20, ctLogarithmic, 50);
  float v = 0.001f;  // the first value the two mappings do not take back exactly
  while (v < 1 && p.Parameter2VSTParameter(p.VSTParameter2Parameter(v)) == v) v += 0.001f;
  ASSERT_LT(v, 1.0f);
  const float Real = p.HostValue2Parameter(v, p.Min());
  EXPECT_EQ(Real, p.VSTParameter2Parameter(v));
  EXPECT_EQ(p.Parameter2HostValue(Real), v);
  EXPECT_EQ(p.Parameter2HostValue(Real * 1.01f), p.Parameter2VSTParameter(Real * 1.01f));
  EXPECT_EQ(p.Parameter2HostValue(p.HostValue2Parameter(1.5f, Real)), 1.0f);  // beyond 0...1: the end it maps to
  EXPECT_EQ(p.Parameter2HostValue(p.HostValue2Parameter(-0.5f, Real)), 0.0f);
  // Setting what the host reads for a real value keeps it, also one the mappings do not take back exactly.
  float c = 0.2f;
  while (c < 20 && p.VSTParameter2Parameter(p.Parameter2VSTParameter(c)) == c) c *= 1.01f;
  ASSERT_LT(c, 20.0f);
  EXPECT_EQ(p.HostValue2Parameter(p.Parameter2HostValue(c), c), c);

  const std::function<void()> MappingChanges[] = {[&] { p.SetMin(0.1f); }, [&] { p.SetMax(30); },
                                                  [&] { p.SetCurveFactor(40); }, [&] { p.SetCurve(ctExponential); }};
  for (const auto& Change : MappingChanges) {
    const float Stored = p.HostValue2Parameter(v, p.Min());
    Change();
    EXPECT_EQ(p.Parameter2HostValue(Stored), p.Parameter2VSTParameter(Stored));
  }
}

TEST_F(ParameterPropertyTests, SmoothingAppliesToNormalisedInputOnly) {
  TCustomVstParameterProperty& p = AddParameter(0, 1);
  const std::pair<float, float> Factors[] = {{1.0f, 0.0f}, {-0.1f, 0.0f}, {0.5f, 0.5f}, {0.999f, 0.999f}};
  for (auto [Given, Stored] : Factors) {
    p.SetSmoothingFactor(Given);
    EXPECT_EQ(p.SmoothingFactor(), Stored) << Given;
  }
  p.SetSmoothingFactor(0.5f);
  EXPECT_EQ(p.VSTParameter2Parameter(1), 0.5f);
  EXPECT_EQ(p.VSTParameter2Parameter(1), 0.75f);
  EXPECT_EQ(p.Parameter2VSTParameter(0.75f), 0.75f);
}

TEST_F(ParameterPropertyTests, FreshItemsAreNumberedAndCountedInTheRecord) {
  TCustomVstParameterProperty& First = Module().ParameterProperties().Add();
  Module().ParameterProperties().Add();
  EXPECT_EQ(First.DisplayName(), "Parameter 1");
  EXPECT_EQ(First.ShortLabel(), "");
  EXPECT_EQ(Module().ParameterProperties().Items(1).DisplayName(), "Parameter 2");
  EXPECT_EQ(Module().ParameterProperties().Insert(1).DisplayName(), "Parameter 2");
  EXPECT_EQ(Effect->numParams, 3);
  Module().ParameterProperties().Delete(0);
  EXPECT_EQ(Effect->numParams, 2);
  Module().SetnumParams(99);
  EXPECT_EQ(Effect->numParams, 2);
  EXPECT_THROW(Module().ParameterProperties().Insert(5), EListError);
}

TEST_F(ParameterPropertyTests, CurveAndNameSetters) {
  TCustomVstParameterProperty& p = AddParameter(10, 500, ctLogarithmic);
  EXPECT_EQ(p.CurveFactor(), 50.0f);
  TCustomVstParameterProperty& FromZero = AddParameter(0, 500, ctLogarithmic);
  EXPECT_EQ(FromZero.CurveFactor(), 1.0f);

  p.SetDisplayName("Highpass Frequency");
  EXPECT_EQ(p.ShortLabel(), "Highpas");
  p.SetShortLabel("HP Freq");
  p.SetDisplayName("Sidechain Highpass");
  EXPECT_EQ(p.ShortLabel(), "HP Freq");
  p.SetShortLabel("much too long");
  EXPECT_EQ(p.ShortLabel(), "much to");
  p.SetDisplayName(std::string(70, 'n'));
  EXPECT_EQ(p.DisplayName(), std::string(64, 'n'));
}

TEST_F(ParameterPropertyTests, AssignCopiesTheDescriptionButNotCategoryParserOrEvents) {
  TCustomVstParameterProperty& Source = AddParameter(-24, 24, ctExponential, 7);
  Source.SetDisplayName("Input");
  Source.SetShortLabel("in");
  Source.SetUnits("dB");
  Source.SetCategory("I/O");
  Source.SetFlags({ppfParameterUsesFloatStep, ppfParameterCanRamp});
  Source.SetStepFloat(0.25f);
  Source.SetMaxInteger(24);
  Source.SetCC(7);
  Source.SetCanBeAutomated(false);
  Source.SetUseDefaultString2ParameterHandler(true);
  Source.OnParameterChange = TParameterChangeEvent::Bind<&TParameterModule::ParameterChanged>(&Module());
  TCustomVstParameterProperty& Target = Module().ParameterProperties().Add();
  Module().ParameterProperties().SetItems(1, Source);
  EXPECT_EQ(Target.DisplayName(), "Input");
  EXPECT_EQ(Target.ShortLabel(), "in");
  EXPECT_EQ(Target.Units(), "dB");
  EXPECT_EQ(Target.Curve(), ctExponential);
  EXPECT_EQ(Target.CurveFactor(), 7.0f);
  EXPECT_EQ(Target.Min(), -24.0f);
  EXPECT_EQ(Target.Max(), 24.0f);
  EXPECT_EQ(Target.Flags(), Source.Flags());
  EXPECT_EQ(Target.StepFloat(), 0.25f);
  EXPECT_EQ(Target.MaxInteger(), 24);
  EXPECT_EQ(Target.CC(), 7);
  EXPECT_FALSE(Target.CanBeAutomated());
  EXPECT_EQ(Target.Category(), "");
  EXPECT_FALSE(Target.UseDefaultString2ParameterHandler());
  EXPECT_FALSE(Target.OnParameterChange);
}

TEST_F(ParameterPropertyTests, CategoriesFollowTheParametersThatNameThem) {
  TCustomVstParameterCategories& Categories = Module().ParameterCategories();
  TCustomVstParameterProperty& a = Module().ParameterProperties().Add();
  TCustomVstParameterProperty& b = Module().ParameterProperties().Add();
  a.SetCategory("Time Constants");
  ASSERT_EQ(Categories.Count(), 1);
  EXPECT_EQ(Categories.Items(0).ParametersInCategory(), 1);
  b.SetCategory("Time Constants");
  EXPECT_EQ(Categories.Items(0).ParametersInCategory(), 2);
  b.SetCategory("Sidechain Filter");
  EXPECT_EQ(Categories.Items(0).ParametersInCategory(), 1);
  EXPECT_EQ(Categories.Items(1).ParametersInCategory(), 1);
  EXPECT_EQ(a.CategoryIndex(), 1);
  EXPECT_EQ(b.CategoryIndex(), 2);
  EXPECT_EQ(Categories.CategoryIndex("sidechain filter"), -1);

  const std::pair<int, std::string> Indices[] = {{1, "Time Constants"}, {0, ""}, {3, ""}, {2, "Sidechain Filter"}};
  for (const auto& [Index, Name] : Indices) {
    a.SetCategoryIndex(Index);
    EXPECT_EQ(a.Category(), Name) << Index;
  }
  Categories.Delete(1);
  EXPECT_EQ(a.Category(), "");
  EXPECT_EQ(b.Category(), "");
  EXPECT_EQ(Categories.Count(), 1);

  a.SetCategory(std::string(30, 'c'));
  EXPECT_EQ(a.Category(), std::string(23, 'c'));
  EXPECT_EQ(Categories.Items(1).DisplayName(), std::string(23, 'c'));
  Categories.Items(1).SetDisplayName(std::string(30, 'd'));
  EXPECT_EQ(Categories.Items(1).DisplayName(), std::string(24, 'd'));
  EXPECT_EQ(Categories.Add().DisplayName(), "Category 3");
}

}  // namespace
