#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DSP/CustomFilter.h"

namespace {

// A filter that records the steps of the recalculation chains.
class TRecordingFilter final : public TCustomOrderFilter {
 public:
  TRecordingFilter() : TCustomOrderFilter(2) { SetOnChange(TNotifyEvent::Bind<&TRecordingFilter::Notified>(this)); }
  std::string Log;
  void Notified(TObject*) { Log += "Changed "; }

  double ProcessSample64(double Input) override { return Input; }
  double MagnitudeSquared(double) override { return 1; }
  double MagnitudeLog10(double) override { return 0; }
  double Real(double) override { return 1; }
  double Imaginary(double) override { return 0; }
  void Complex(double, double& Re, double& Im) override { Re = 1, Im = 0; }
  using TCustomFilter::Complex;
  void PushStates() override {}
  void PopStates() override {}
  void ResetStates() override {}
  void Reset() override {}
  uint32_t MaximumOrder() const override { return 64; }

 protected:
  void CalculateW0() override {
    TCustomOrderFilter::CalculateW0();
    Log += "W0 ";
  }
  void CalculateGainFactor() override {
    TCustomOrderFilter::CalculateGainFactor();
    Log += "GainFactor ";
  }
  void CalculateCoefficients() override { Log += "Coefficients "; }
};

TEST(CustomFilter, RecalculationChains) {
  TRecordingFilter Filter;
  const struct {
    void (*Change)(TRecordingFilter&);
    const char* Steps;
  } Cases[] = {
      {[](TRecordingFilter& F) { F.SetSampleRate(48000); }, "W0 Coefficients Changed "},
      {[](TRecordingFilter& F) { F.SetSampleRate(48000); }, ""},
      {[](TRecordingFilter& F) { F.SetFrequency(440); }, "W0 Coefficients Changed "},
      {[](TRecordingFilter& F) { F.SetGain(3); }, "GainFactor Coefficients Changed "},
      {[](TRecordingFilter& F) { F.SetGain(3); }, ""},
      {[](TRecordingFilter& F) { F.SetOrder(3); }, "Coefficients Changed "},
  };
  for (const auto& Case : Cases) {
    Filter.Log.clear();
    Case.Change(Filter);
    EXPECT_EQ(Filter.Log, Case.Steps);
  }
  EXPECT_DOUBLE_EQ(Filter.W0(), 2 * M_PI * 440 / 48000);
}

TEST(CustomFilter, FrequencyIsFlooredAt1e10) {
  TRecordingFilter Filter;
  Filter.SetFrequency(0);
  EXPECT_EQ(Filter.Frequency(), 1e-10);
  Filter.Log.clear();
  Filter.SetFrequency(1e-10);
  EXPECT_EQ(Filter.Log, "");
}

TEST(CustomFilter, OrderIsClampedToTheMaximum) {
  TRecordingFilter Filter;
  Filter.SetOrder(100);
  EXPECT_EQ(Filter.Order(), 64u);
  Filter.Log.clear();
  Filter.SetOrder(64);
  EXPECT_EQ(Filter.Log, "");
  Filter.SetOrder(0);
  EXPECT_EQ(Filter.Order(), 0u);
}

TEST(CustomFilter, GainFactors) {
  TRecordingFilter Filter;
  Filter.SetGain(6);
  EXPECT_NEAR(Filter.GainFactor(), 1.41254, 1e-5);
  EXPECT_NEAR(Filter.GainFactorSquared(), 1.99526, 1e-5);
  Filter.SetGain(-2000);
  EXPECT_EQ(Filter.GainFactor(), 0);
  EXPECT_EQ(Filter.GainFactorSquared(), 0);
}

TEST(CustomFilter, AngleIsClampedBelowPiButItsExponentialIsNot) {
  TRecordingFilter Filter;
  Filter.SetFrequency(30000);
  const double Angle = 6.283185307179586 * 30000 * (1.0 / 44100);
  EXPECT_EQ(Filter.W0(), 3.141);
  EXPECT_EQ(Filter.ExpW0().Re, std::cos(Angle));
  EXPECT_EQ(Filter.ExpW0().Im, std::sin(Angle));
}

TEST(CustomFilter, AssignCopiesTheSettingsWithoutRecalculating) {
  TRecordingFilter Source, Dest;
  Source.SetSampleRate(48000);
  Source.SetFrequency(123);
  Source.SetGain(-3);
  Source.SetOrder(5);
  Dest.Log.clear();
  Dest.Assign(Source);
  EXPECT_EQ(Dest.Log, "");
  EXPECT_EQ(Dest.SampleRate(), 48000);
  EXPECT_EQ(Dest.Frequency(), 123);
  EXPECT_EQ(Dest.Gain(), -3);
  EXPECT_EQ(Dest.GainFactor(), Source.GainFactor());
  EXPECT_EQ(Dest.W0(), Source.W0());
  EXPECT_EQ(Dest.Order(), 5u);
}

}  // namespace
