#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "ChangeCounter.h"
#include "DSP/ButterworthFilter.h"

namespace {

// The plug-in's detector filter: 10 Hz at 44100 Hz.
TButterworthHighPassFilter MakeHighPass(uint32_t Order, double Frequency = 10) {
  TButterworthHighPassFilter Filter(0);
  Filter.SetOrder(Order);
  Filter.SetFrequency(Frequency);
  return Filter;
}

// A deterministic test signal.
double Noise(int i) { return std::sin(i * 0.37) + 0.5 * std::sin(i * 2.1 + 1); }

TEST(ButterworthHighPass, CoefficientsOfOrdersOneAndTwo) {
  const TButterworthHighPassFilter First = MakeHighPass(1), Second = MakeHighPass(2);
  EXPECT_NEAR(First.TanW0(), 0.000712379407, 1e-12);
  EXPECT_NEAR(First.FilterGain(), 0.999288128, 1e-9);
  EXPECT_NEAR(First.Coefficients()[0], 0.998576255, 1e-9);
  EXPECT_NEAR(Second.FilterGain(), 0.998993051, 1e-9);
  EXPECT_NEAR(Second.Coefficients()[0], 1.99798509, 1e-8);
  EXPECT_NEAR(Second.Coefficients()[1], -0.997987116, 1e-9);
}

TEST(ButterworthHighPass, ResponseOfOrdersOneToFour) {
  const struct {
    uint32_t Order;
    double At5Hz_dB;
  } Cases[] = {{1, -6.99}, {2, -12.30}, {3, -18.13}, {4, -24.10}};
  for (const auto& Case : Cases) {
    TButterworthHighPassFilter Filter = MakeHighPass(Case.Order);
    EXPECT_NEAR(Filter.MagnitudeLog10(10), -3.0103, 5e-5) << Case.Order;
    EXPECT_NEAR(Filter.MagnitudeLog10(5), Case.At5Hz_dB, 5e-3) << Case.Order;
    EXPECT_NEAR(Filter.MagnitudeLog10(1000), 0, 5e-4) << Case.Order;
  }
}

TEST(ButterworthFilters, CutOffIsHalfPowerForEveryOrder) {
  for (uint32_t Order : {5u, 8u, 17u, 33u, 63u, 64u}) {
    TButterworthHighPassFilter HighPass = MakeHighPass(Order);
    TButterworthLowPassFilter LowPass(Order);
    LowPass.SetFrequency(10);
    EXPECT_NEAR(HighPass.MagnitudeLog10(10), -3.0103, 5e-5) << Order;
    EXPECT_NEAR(LowPass.MagnitudeLog10(10), -3.0103, 5e-5) << Order;
  }
}

TEST(ButterworthFilters, ComplexResponseAgreesWithMagnitudeAndPhase) {
  TButterworthHighPassFilter HighPass = MakeHighPass(1, 1000);
  TButterworthLowPassFilter LowPass(3);
  EXPECT_NEAR(HighPass.Phase(1000), M_PI / 4, 1e-12);
  EXPECT_NEAR(TButterworthLowPassFilter(1).Phase(1000), -M_PI / 4, 1e-12);
  for (TCustomFilter* Filter : {static_cast<TCustomFilter*>(&HighPass), static_cast<TCustomFilter*>(&LowPass)}) {
    for (double f : {20.0, 700.0, 1000.0, 5000.0}) {
      const double Re = Filter->Real(f), Im = Filter->Imaginary(f);
      EXPECT_NEAR(Re * Re + Im * Im, Filter->MagnitudeSquared(f), 1e-12) << f;
      EXPECT_NEAR(std::atan2(Im, Re), Filter->Phase(f), 1e-12) << f;
      float Re32, Im32;
      Filter->Complex(f, Re32, Im32);
      EXPECT_EQ(Re32, static_cast<float>(Re));
      EXPECT_EQ(Im32, static_cast<float>(Im));
    }
  }
}

TEST(ButterworthFilters, ExactZerosAtDcAndUnityLowPassGain) {
  for (uint32_t Order : {1u, 2u, 3u, 4u}) {
    TButterworthHighPassFilter HighPass = MakeHighPass(Order, 1000);
    TButterworthLowPassFilter LowPass(Order);
    LowPass.SetGain(6);
    double High = 0, Low = 0;
    for (int i = 0; i < 20000; ++i) High = HighPass.ProcessSample64(0.7), Low = LowPass.ProcessSample64(0.7);
    EXPECT_NEAR(High, 0, 1e-12) << Order;
    EXPECT_NEAR(Low, LowPass.GainFactorSquared() * 0.7, 1e-12) << Order;
    EXPECT_EQ(HighPass.MagnitudeSquared(0), 1e-34);
  }
}

TEST(ButterworthFilters, SinglePrecisionFollowsDoublePrecision) {
  TButterworthHighPassFilter Single = MakeHighPass(3, 200), Double = MakeHighPass(3, 200);
  for (int i = 0; i < 2000; ++i) {
    const float x = static_cast<float>(Noise(i));
    EXPECT_NEAR(Single.ProcessSample32(x), Double.ProcessSample64(x), 1e-5);
  }
}

TEST(ButterworthFilters, ImpulseResponseLeavesTheRunningStateAlone) {
  TButterworthHighPassFilter Measured = MakeHighPass(3, 200), Reference = MakeHighPass(3, 200);
  for (int i = 0; i < 100; ++i) Measured.ProcessSample64(Noise(i)), Reference.ProcessSample64(Noise(i));
  std::vector<double> Response(64);
  std::vector<float> Response32(64);
  Measured.GetIR(Response);
  Measured.GetIR(Response32);
  EXPECT_EQ(Measured.ProcessSample64(0.25), Reference.ProcessSample64(0.25));

  TButterworthHighPassFilter Fresh = MakeHighPass(3, 200);
  std::vector<double> Start(2);
  Fresh.GetIR(Start);
  EXPECT_EQ(Start[0], Fresh.ProcessSample64(1.0));
  EXPECT_EQ(Start[1], Fresh.ProcessSample64(0.0));
  for (size_t i = 0; i < Response.size(); ++i) EXPECT_EQ(Response32[i], static_cast<float>(Response[i]));
}

TEST(ButterworthFilters, StateStack) {
  TButterworthHighPassFilter Filter = MakeHighPass(4, 200);
  for (int i = 0; i < 10; ++i) Filter.ProcessSample64(Noise(i));
  const auto States = Filter.States();
  Filter.PopStates();  // empty stack
  EXPECT_EQ(Filter.States(), States);
  Filter.PushStates();
  Filter.ResetStates();
  EXPECT_EQ(Filter.States(), TCustomButterworthFilter::TStates{});
  Filter.PopStates();
  EXPECT_EQ(Filter.States(), States);
}

TEST(ButterworthFilters, AFrequencyChangeKeepsTheStatesAnOrderChangeClearsThem) {
  TButterworthHighPassFilter Filter = MakeHighPass(4, 200);
  for (int i = 0; i < 10; ++i) Filter.ProcessSample64(Noise(i));
  const auto States = Filter.States();
  Filter.SetFrequency(300);
  EXPECT_EQ(Filter.States(), States);
  Filter.SetOrder(2);
  EXPECT_EQ(Filter.States(), TCustomButterworthFilter::TStates{});
}

// The detector's input: a tone the high-pass passes and a low one near its cut-off.
double DetectorInput(int i) { return Noise(i) + 0.5 * std::sin(2 * M_PI * 30 * i / 44100.0); }

// Order sequences of one 64-sample block each, as a host's automation sends them; then the last order holds.
// A fifth of a second after the last change the output must be that of a filter that ran at the last order
// all along, and at no time may it grow beyond the input's range.
TEST(ButterworthFilters, OrderChangesSettleToTheOutputOfTheLastOrder) {
  std::mt19937 Random(11);
  std::uniform_int_distribution<uint32_t> RandomOrder(1, 4);
  std::vector<std::vector<uint32_t>> Sequences = {{3, 1, 3, 1, 3}, {4, 2, 4}, {1, 4, 3, 2, 1}};
  for (int s = 0; s < 3; ++s) {
    std::vector<uint32_t> Orders(200);
    for (uint32_t& Order : Orders) Order = RandomOrder(Random);
    Sequences.push_back(Orders);
  }
  constexpr int Block = 64, Settle = 8820, Hold = 22050;
  for (const std::vector<uint32_t>& Orders : Sequences) {
    TButterworthHighPassFilter Changed = MakeHighPass(1), Settled = MakeHighPass(Orders.back());
    int i = 0;
    double Peak = 0, Deviation = 0;
    for (uint32_t Order : Orders) {
      Changed.SetOrder(Order);
      for (const int End = i + Block; i < End; ++i)
        Peak = std::max(Peak, std::fabs(Changed.ProcessSample64(DetectorInput(i)))),
        Settled.ProcessSample64(DetectorInput(i));
    }
    for (const int Changes = i; i < Changes + Hold; ++i) {
      const double y = Changed.ProcessSample64(DetectorInput(i)), Expected = Settled.ProcessSample64(DetectorInput(i));
      Peak = std::max(Peak, std::fabs(y));
      if (i >= Changes + Settle) Deviation = std::max(Deviation, std::fabs(y - Expected));
    }
    EXPECT_LT(Peak, 2.5) << Orders.size() << " changes";
    EXPECT_LT(Deviation, 1e-3) << Orders.size() << " changes";
  }
}

TEST(ButterworthFilters, SetFilterValuesWaitsForTheNextRecalculation) {
  TButterworthHighPassFilter Filter(2);
  const auto Coefficients1000Hz = Filter.Coefficients();
  Filter.SetFilterValues(5, 0);
  EXPECT_EQ(Filter.Frequency(), 5);
  EXPECT_EQ(Filter.Coefficients(), Coefficients1000Hz);
  Filter.SetSampleRate(48000);
  TButterworthHighPassFilter Expected(2);
  Expected.SetSampleRate(48000);
  Expected.SetFrequency(5);
  EXPECT_EQ(Filter.Coefficients(), Expected.Coefficients());
}

TEST(ButterworthFilters, ResetRestoresUnityGainOnly) {
  TButterworthHighPassFilter Filter = MakeHighPass(2, 200);
  TChangeCounter Changes;
  Changes.Attach(Filter);
  Filter.ProcessSample64(1);
  const auto States = Filter.States();
  Filter.Reset();
  EXPECT_EQ(Changes.Count, 0);
  Filter.SetGain(6);
  Filter.Reset();
  EXPECT_EQ(Filter.Gain(), 0);
  EXPECT_EQ(Changes.Count, 2);
  EXPECT_EQ(Filter.States(), States);
}

TEST(ButterworthFilters, DownsampleAmount) {
  TButterworthHighPassFilter Filter(2);
  const double W0 = Filter.W0();
  Filter.SetDownsampleAmount(2);
  EXPECT_EQ(Filter.DownsampleFaktor(), 4);
  EXPECT_DOUBLE_EQ(Filter.W0(), 4 * W0);
  Filter.SetDownsampleAmount(-3);
  EXPECT_EQ(Filter.DownsampleAmount(), 0);
  EXPECT_EQ(Filter.DownsampleFaktor(), 1);
  Filter.SetDownsampleAmount(1000);  // the factor stays an int32
  EXPECT_EQ(Filter.DownsampleFaktor(), 1 << 30);
}

TEST(ButterworthFilters, OrderZeroAndOutOfRangeConstruction) {
  TButterworthHighPassFilter Zero(0);
  EXPECT_EQ(Zero.ProcessSample64(1), 0);
  TButterworthHighPassFilter Negative(-5), Huge(1000);
  EXPECT_EQ(Negative.Order(), 0u);
  EXPECT_EQ(Huge.Order(), 64u);
  EXPECT_TRUE(std::isfinite(Huge.ProcessSample64(1)));
  TButterworthLowPassFilter LowPass(2);
  LowPass.SetGain(6);
  LowPass.SetOrder(0);
  EXPECT_EQ(LowPass.ProcessSample64(1), LowPass.GainFactor());
}

TEST(ButterworthFilters, AssignCopiesDesignAndState) {
  TButterworthHighPassFilter Source = MakeHighPass(5, 300), Dest(1);
  for (int i = 0; i < 50; ++i) Source.ProcessSample64(Noise(i));
  Source.PushStates();
  Dest.Assign(Source);
  for (int i = 50; i < 60; ++i) EXPECT_EQ(Dest.ProcessSample64(Noise(i)), Source.ProcessSample64(Noise(i)));
  Source.PopStates();
  Dest.PopStates();
  EXPECT_EQ(Dest.States(), Source.States());
}

TEST(ButterworthFilters, AutomatableVariantsApproximateTheExactOnes) {
  TButterworthLowPassFilterAutomatable FastLow(4);
  TButterworthLowPassFilter ExactLow(4);
  TButterworthHighPassFilterAutomatable FastHigh(3);
  TButterworthHighPassFilter ExactHigh(3);
  for (double f : {50.0, 2000.0, 15000.0}) {
    FastLow.SetFrequency(f), ExactLow.SetFrequency(f), FastHigh.SetFrequency(f), ExactHigh.SetFrequency(f);
    EXPECT_NEAR(FastLow.TanW0() / ExactLow.TanW0(), 1, 1e-12);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(FastLow.Coefficients()[i], ExactLow.Coefficients()[i], 1e-12);
    for (double g : {10.0, 1000.0, 20000.0}) {
      EXPECT_NEAR(FastLow.MagnitudeLog10(g), ExactLow.MagnitudeLog10(g), 1e-9);
      EXPECT_NEAR(FastHigh.MagnitudeLog10(g), ExactHigh.MagnitudeLog10(g), 1e-9);
    }
  }
}

}  // namespace
