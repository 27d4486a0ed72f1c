// What the plug-in does to audio, checked against figures derived from the
// leveling curve, the high-pass and the followers, not from the code.
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "../LevelSweep.h"
#include "PluginFixture.h"

namespace {

using PluginProcessing = PluginFixture;

// A signal at half the sample rate: +A, -A, ... The detector's high-pass passes it
// unchanged, so the detector sees a steady level of 2 A (both channels summed).
auto Nyquist(float Amplitude) {
  return [Amplitude](int i) { return i % 2 ? -Amplitude : Amplitude; };
}

TEST_F(PluginProcessing, SteadyLevelsFollowTheLevelingCurve) {
  // Ratio 10:1 and knee 5 (the opening values): detector level 1 gives 0.659, 2 gives 0.436, 4 gives 0.258.
  const struct {
    float Amplitude, Input_dB;
    double Gain;
  } Cases[] = {{0.5f, 0, 0.659}, {1.0f, 0, 0.436}, {0.5f, 6.0206f, 0.436}, {1.0f, 6.0206f, 0.258}, {0.1f, 0, 1.0}};
  for (const auto& c : Cases) {
    Module().SetParameter(kParamInput, c.Input_dB);
    Effect.Resume();
    const std::vector<float> Out = Run(44100, Nyquist(c.Amplitude));
    const double InputGain = std::pow(10.0, c.Input_dB / 20);
    EXPECT_NEAR(std::fabs(Out.back()) / (c.Amplitude * InputGain), c.Gain, 1.5e-3) << c.Amplitude << " " << c.Input_dB;
    EXPECT_NEAR(Module().GRReduction(), c.Gain, 1.5e-3);
  }
}

TEST_F(PluginProcessing, HighpassKeepsLowFrequenciesOutOfTheDetector) {
  // 2 Hz at 1.0 a channel: a 20 Hz fourth-order high-pass takes it down by 80 dB, so nothing is reduced;
  // a 1 Hz first-order one passes 89 % of it (1 / sqrt(1 + (1/2)^2)), which is reduced. Both are read
  // at a crest of the sine, a period and a quarter in.
  auto Slow = [](int i) { return static_cast<float>(std::sin(2 * M_PI * 2 * i / 44100.0)); };
  Module().SetParameter(kParamHighpassFrequency, 20);
  Module().SetParameter(kParamHighpassOrder, 4);
  const int Crest = 22050 + 5513;
  Run(Crest, Slow);
  EXPECT_GT(Module().GRReduction(), 0.999);
  Module().SetParameter(kParamHighpassFrequency, 1);
  Module().SetParameter(kParamHighpassOrder, 1);
  Run(Crest, Slow);
  EXPECT_LT(Module().GRReduction(), 0.6);
}

TEST_F(PluginProcessing, FollowersHalveEveryFallOffTime) {
  Run(4410, [](int) { return 0.5f; });
  EXPECT_NEAR(Module().InLevel(), 0.99968570, 1e-6);  // k times the sum 1.0
  const double Start = Module().InLevel();
  Run(2205, [](int) { return 0.0f; });
  EXPECT_NEAR(Module().InLevel() / Start, 0.5, 1e-6);
}

TEST_F(PluginProcessing, TheInputFollowerRectifiesTheOutputFollowerDoesNot) {
  Run(4410, [](int) { return -0.5f; });
  EXPECT_NEAR(Module().InLevel(), 0.99968570, 1e-6);
  EXPECT_EQ(Module().OutLevel(), 0.0);
}

TEST_F(PluginProcessing, MixAtZeroGivesTheInputExactly) {
  Module().SetParameter(kParamMix, 0);
  auto Noise = [](int i) { return static_cast<float>(std::sin(i * 0.37) * 0.9); };
  const std::vector<float> Out = Run(1000, Noise);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(Out[i], Noise(i)) << i;
  EXPECT_LT(Module().GRReduction(), 1.0);  // the detector keeps running
}

TEST_F(PluginProcessing, BypassCopiesBitForBitAndFreezesTheMeters) {
  Run(4410, Nyquist(0.8f));
  Module().SetParameter(kParamOnOff, 1);
  const double In = Module().InLevel_dB(), Out = Module().OutLevel_dB(), Gr = Module().GRReduction_dB();
  auto Signal = [](int i) { return static_cast<float>(std::cos(i * 0.1)) * 1.5f; };
  const std::vector<float> Bypassed = Run(1000, Signal);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(Bypassed[i], Signal(i));
  EXPECT_EQ(Module().InLevel_dB(), In);
  EXPECT_EQ(Module().OutLevel_dB(), Out);
  EXPECT_EQ(Module().GRReduction_dB(), Gr);
  Module().SetParameter(kParamOnOff, 0);  // processing again from the next block on
  EXPECT_NE(Run(64, Signal)[63], Signal(63));
}

TEST_F(PluginProcessing, PrecisionsAndInPlaceBuffersAgree) {
  const int n = 256;
  std::vector<float> A0(n), A1(n);
  std::vector<double> D0(n), D1(n);
  for (int i = 0; i < n; ++i) {
    A0[i] = static_cast<float>(std::sin(i * 0.05)) * 0.9f;
    A1[i] = static_cast<float>(std::cos(i * 0.07)) * 0.9f;
    D0[i] = A0[i];
    D1[i] = A1[i];
  }
  std::vector<float> Out0(n), Out1(n);
  float* In[2] = {A0.data(), A1.data()};
  float* Out[2] = {Out0.data(), Out1.data()};
  Effect.Process(In, Out, n);
  Effect.Close();
  Effect = TEffectProxy(CreateVSTEffect<TOmbrelDataModule>(&TFakeHost::Callback));
  Effect.Open();
  double* InPlace[2] = {D0.data(), D1.data()};
  Effect.Process(InPlace, InPlace, n);
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(static_cast<float>(D0[i]), Out0[i]) << i;
    ASSERT_EQ(static_cast<float>(D1[i]), Out1[i]) << i;
  }
}

// In a block that runs frame by frame and in one that runs in passes, the bad sample last or in the middle.
TEST_F(PluginProcessing, OneNonFiniteBlockDoesNotSilenceTheNextOnes) {
  const struct { int Frames, BadFrame; } Blocks[] = {{1, 0}, {2, 1}, {64, 10}};
  for (const auto& b : Blocks)
    for (float Bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
      Run(b.Frames, [Bad, b](int i) { return i == b.BadFrame ? Bad : 0.3f; });
      const std::vector<float> After = Run(4410, Nyquist(0.5f));
      EXPECT_TRUE(std::isfinite(After.back())) << b.Frames;
      EXPECT_NEAR(std::fabs(After.back()) / 0.5, 0.659, 5e-3) << b.Frames;
      EXPECT_TRUE(std::isfinite(Module().InLevel())) << b.Frames;
      EXPECT_TRUE(std::isfinite(Module().OutLevel())) << b.Frames;
    }
}

// Automation of "Highpass Order", one change a block, then the last order holds: the output of a steady tone
// keeps its settled level all the while (the high-pass passes 1 kHz at every order, so the gain is the same).
TEST_F(PluginProcessing, HighpassOrderAutomationKeepsTheSettledLevel) {
  auto Tone = [](int i) { return static_cast<float>(0.5 * std::sin(2 * M_PI * 1000 * i / 44100.0)); };
  int Done = 0;
  auto Next = [&](int Frames) {
    std::vector<float> Out = Run(Frames, [&](int i) { return Tone(Done + i); });
    Done += Frames;
    return Out;
  };
  auto Peak = [](const std::vector<float>& Out, size_t From, size_t Count) {
    float Result = 0;
    for (size_t i = From; i < From + Count; ++i) Result = std::max(Result, std::fabs(Out[i]));
    return Result;
  };
  constexpr int Window = 441;  // 10 ms, ten periods of the tone
  std::mt19937 Random(3);
  std::uniform_int_distribution<int> RandomOrder(1, 4);
  std::vector<int> Random200(200);
  for (int& Order : Random200) Order = RandomOrder(Random);
  for (const std::vector<int>& Orders : {std::vector<int>{3, 1, 3, 1, 3}, Random200}) {
    Module().SetParameter(kParamHighpassOrder, 1);
    const std::vector<float> Settling = Next(44100);
    const float Settled = Peak(Settling, Settling.size() - Window, Window);
    std::vector<float> Out;
    for (int Order : Orders) {
      Module().SetParameter(kParamHighpassOrder, static_cast<float>(Order));
      const std::vector<float> Block = Next(64);
      Out.insert(Out.end(), Block.begin(), Block.end());
    }
    const std::vector<float> Held = Next(44100);
    Out.insert(Out.end(), Held.begin(), Held.end());
    float Quietest = Settled, Loudest = 0;
    for (size_t From = 0; From + Window <= Out.size(); From += Window)
      Quietest = std::min(Quietest, Peak(Out, From, Window)), Loudest = std::max(Loudest, Peak(Out, From, Window));
    EXPECT_GT(Quietest, Settled * 0.99f) << Orders.size() << " changes";
    EXPECT_LT(Loudest, Settled * 1.01f) << Orders.size() << " changes";
  }
}

// The level sweep at 1:100 takes the same course, bit for bit, on every path a
// block may take: frame by frame (blocks of 1 and 2) and in passes on each vector unit.
class PluginLoudLevels : public PluginFixture {
 protected:
  template <typename T>
  std::vector<T> Render(TVectorUnit Unit, size_t Block) {
    Reopen({{5, 1.0f}});
    Module().SetVectorUnit(Unit);
    std::vector<T> In = LevelSweep::Signal<T>(), Out0(In.size()), Out1(In.size());
    for (size_t Start = 0; Start < In.size(); Start += Block) {
      T* Ins[2] = {In.data() + Start, In.data() + Start};
      T* Outs[2] = {Out0.data() + Start, Out1.data() + Start};
      Effect.Process(Ins, Outs, static_cast<int>(std::min(Block, In.size() - Start)));
    }
    EXPECT_EQ(Out0, Out1);
    return Out0;
  }
  template <typename T>
  void CheckEveryPath() {
    const std::vector<T> ByFrame = Render<T>(TVectorUnit::Sse2, 1);
    EXPECT_EQ(LevelSweep::Fault(ByFrame), "");
    for (TVectorUnit Unit : {TVectorUnit::Sse2, TVectorUnit::Avx2}) {
      if (!HasVectorUnit(Unit)) continue;
      for (size_t Block : {2, 3, 24, 25, 512})
        EXPECT_TRUE(Render<T>(Unit, Block) == ByFrame)
            << sizeof(T) * 8 << "-bit blocks of " << Block << (Unit == TVectorUnit::Avx2 ? " avx2" : " sse2");
    }
  }
};

TEST_F(PluginLoudLevels, TakeTheSameCourseOnEveryPath) {
  CheckEveryPath<float>();
  CheckEveryPath<double>();
}

TEST_F(PluginProcessing, SuspendResetsTheDetectorOnly) {
  Run(4410, Nyquist(1.0f));
  const double Level = Module().InLevel();
  Effect.Suspend();
  EXPECT_EQ(Module().Amplifier()->Peak(), 0.0);
  EXPECT_EQ(Module().InLevel(), Level);
}

}  // namespace
