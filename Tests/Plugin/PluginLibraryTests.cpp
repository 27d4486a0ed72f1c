// The built plug-in library, loaded with dlopen as a host loads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "../LevelSweep.h"
#include "FakeHost.h"
#include "Host/EffectLibrary.h"
#include "OmbrelParameters.h"

namespace {

std::string RunCommand(const std::string& Command) {
  std::string Output;
  FILE* Pipe = popen(Command.c_str(), "r");
  if (!Pipe) return Output;
  char Buffer[256];
  while (fgets(Buffer, sizeof(Buffer), Pipe)) Output += Buffer;
  pclose(Pipe);
  return Output;
}

class PluginLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    Effect = Library.CreateEffect(&TFakeHost::Callback);
    Effect.Open();
  }
  void TearDown() override {
    if (Effect) {
      EXPECT_EQ(Effect.Close(), 1);
    }
  }
  // A fresh instance of the library in Effect, opened, at 44.1 kHz in blocks of 256.
  void Reopen() {
    Effect.Close();
    Effect = Library.CreateEffect(&TFakeHost::Callback);
    Effect.Open();
    Effect.SetSampleRate(44100.0f);
    Effect.SetBlockSize(256);
  }
  // Both channels of a level-stepped sweep through the 32-bit entry, resumed first.
  std::vector<float> Render() {
    Effect.Resume();
    const int n = 8192, Block = 256;
    std::vector<float> In0(n), In1(n), Out(2 * n);
    for (int i = 0; i < n; ++i) {
      In0[i] = static_cast<float>((i < n / 2 ? 0.05 : 0.8) * std::sin(i * 0.031));
      In1[i] = static_cast<float>((i < n / 3 ? 0.9 : 0.1) * std::sin(i * 0.017));
    }
    for (int Start = 0; Start < n; Start += Block) {
      float* Ins[2] = {In0.data() + Start, In1.data() + Start};
      float* Outs[2] = {Out.data() + Start, Out.data() + n + Start};
      Effect.Process(Ins, Outs, Block);
    }
    return Out;
  }

  TFakeHost Host;
  TEffectLibrary Library{OMBREL_PLUGIN_PATH};
  TEffectProxy Effect;
};

TEST(PluginLibraryFile, ExportsOnlyTheEntryUnderItsTwoNames) {
  const std::string Symbols = RunCommand(std::string("nm -D --defined-only ") + OMBREL_PLUGIN_PATH);
  std::set<std::string> Names;
  char Name[256];
  for (size_t Start = 0; Start < Symbols.size();) {
    size_t End = Symbols.find('\n', Start);
    if (std::sscanf(Symbols.substr(Start, End - Start).c_str(), "%*s %*s %255s", Name) == 1) Names.insert(Name);
    Start = End == std::string::npos ? Symbols.size() : End + 1;
  }
  EXPECT_EQ(Names, (std::set<std::string>{"VSTPluginMain", "main"}));
}

TEST_F(PluginLibrary, BothEntryNamesGiveWorkingInstances) {
  const TPluginEntry Main = Library.Export("main");
  ASSERT_NE(Main, nullptr);
  TEffectProxy Second(Main(&TFakeHost::Callback));
  ASSERT_TRUE(Second);
  EXPECT_NE(Second.Record(), Effect.Record());
  EXPECT_EQ(Second->UniqueID, Effect->UniqueID);
  EXPECT_EQ(Second.Close(), 1);
  EXPECT_EQ(Library.Export("VSTPluginMain")(nullptr), nullptr);
}

TEST_F(PluginLibrary, ReportsItsIdentityAndParameters) {
  EXPECT_EQ(Effect->Magic, 0x56737450);
  EXPECT_EQ(Effect->EffectFlags, 4121);
  EXPECT_EQ(Effect->UniqueID, ('O' << 24) | ('M' << 16) | ('B' << 8) | 'L');
  EXPECT_EQ(Effect->Version, 1000);
  EXPECT_EQ(Effect.Text(effGetEffectName), "Ombrel Leveling Amplifier");
  EXPECT_EQ(Effect.Text(effGetVendorString), "Brannoch");
  EXPECT_EQ(Effect.Text(effGetProductString), "Tarnwick Example");
  EXPECT_EQ(Effect.Dispatch(effGetPlugCategory), 1);
  ASSERT_EQ(Effect->numParams, kParamCount);
  const char* Names[kParamCount] = {"On/Off",
                                    "Input",
                                    "Output",
                                    "Attack",
                                    "Release",
                                    "Ratio",
                                    "Soft Knee",
                                    "Mix",
                                    "VUMeterDisplay",
                                    "VUMeterSpeed",
                                    "Highpass Frequency",
                                    "Highpass Order"};
  const char* Labels[kParamCount] = {"", "dB", "dB", "ms", "ms", "", "", "%", "", "ms", "Hz", ""};
  const char* Displays[kParamCount] = {"On", "0", "0", "1.0", "100", "1:10", "5", "100", "Input", "50", "10", "1"};
  for (int i = 0; i < kParamCount; ++i) {
    EXPECT_EQ(Effect.Text(effGetParamName, i), Names[i]);
    EXPECT_EQ(Effect.Text(effGetParamLabel, i), Labels[i]) << i;
    EXPECT_EQ(Effect.Text(effGetParamDisplay, i), Displays[i]) << i;
    EXPECT_EQ(Effect.Dispatch(effCanBeAutomated, i), 1);
  }
}

template <typename T>
class PluginLibraryPrecision : public PluginLibrary {};
using TPrecisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(PluginLibraryPrecision, TPrecisions);

// The same input in place and out of place gives the same output; bypass gives the input.
TYPED_TEST(PluginLibraryPrecision, ProcessesInPlaceAndOutOfPlaceAlike) {
  const int n = 512;
  std::vector<TypeParam> In0(n), In1(n), Out0(n), Out1(n);
  for (int i = 0; i < n; ++i) {
    In0[i] = static_cast<TypeParam>(0.9 * std::sin(i * 0.21));
    In1[i] = static_cast<TypeParam>(0.7 * std::sin(i * 0.13));
  }
  std::vector<TypeParam> Place0 = In0, Place1 = In1;
  TypeParam* In[2] = {In0.data(), In1.data()};
  TypeParam* Out[2] = {Out0.data(), Out1.data()};
  this->Effect.Process(In, Out, n);
  this->Effect.Close();
  this->Effect = this->Library.CreateEffect(&TFakeHost::Callback);
  this->Effect.Open();
  TypeParam* Place[2] = {Place0.data(), Place1.data()};
  this->Effect.Process(Place, Place, n);
  EXPECT_EQ(Place0, Out0);
  EXPECT_EQ(Place1, Out1);
  EXPECT_NE(Out0, In0);

  this->Effect.SetParameter(0, 1.0f);  // "On/Off" off: bypass from the next block on
  this->Effect.Process(In, Out, n);
  EXPECT_EQ(Out0, In0);
  EXPECT_EQ(Out1, In1);
}

// Through the library in blocks of 256 on both channels, at 1:1 and at the largest ratio, 1:100.
TYPED_TEST(PluginLibraryPrecision, EveryLevelFromMinus120To120dBFSLeavesWithItsSign) {
  for (float Ratio : {0.0f, 1.0f}) {
    this->Reopen();
    this->Effect.SetParameter(5, Ratio);
    std::vector<TypeParam> In = LevelSweep::Signal<TypeParam>(), Out0(In.size()), Out1(In.size());
    for (size_t Start = 0; Start < In.size(); Start += 256) {
      TypeParam* Ins[2] = {In.data() + Start, In.data() + Start};
      TypeParam* Outs[2] = {Out0.data() + Start, Out1.data() + Start};
      this->Effect.Process(Ins, Outs, 256);
    }
    EXPECT_EQ(LevelSweep::Fault(Out0), "") << "ratio parameter " << Ratio;
    EXPECT_EQ(LevelSweep::Fault(Out1), "") << "ratio parameter " << Ratio;
  }
}

// The largest finite samples, +24 dB into and out of the amplifier, leave
// finite and never with the opposite sign; at 1:1 none of them is muted. (At
// the largest ratio the gain computer's 32-bit gain may reach 0 there.)
TYPED_TEST(PluginLibraryPrecision, TheLargestInputsLeaveFiniteWithTheirSign) {
  constexpr TypeParam Largest = std::numeric_limits<TypeParam>::max();
  for (float Ratio : {0.0f, 1.0f}) {
    this->Reopen();
    for (int Gain : {1, 2}) this->Effect.SetParameter(Gain, 1.0f);
    this->Effect.SetParameter(5, Ratio);
    for (TypeParam Level : {TypeParam(1e30f), Largest / 1e6f, Largest}) {
      std::vector<TypeParam> In(64), Out0(64), Out1(64);
      for (int i = 0; i < 64; ++i) In[i] = i % 2 ? -Level : Level;
      TypeParam* Ins[2] = {In.data(), In.data()};
      TypeParam* Outs[2] = {Out0.data(), Out1.data()};
      this->Effect.Process(Ins, Outs, 64);
      for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(std::isfinite(Out0[i]) && std::signbit(Out0[i]) == std::signbit(In[i]) &&
                    (Ratio != 0 || Out0[i] != 0))
            << "ratio parameter " << Ratio << ": " << In[i] << " gave " << Out0[i];
    }
  }
}

// A null pointer among the four channels: the block is left alone, in the
// replacing call of each precision and in the accumulating call.
TYPED_TEST(PluginLibraryPrecision, ANullChannelPointerProcessesNothing) {
  for (int Null = 0; Null < 4; ++Null) {
    std::vector<TypeParam> In0(64, 0.5), In1(64, 0.5), Out0(64, -7), Out1(64, -7);
    TypeParam* In[2] = {In0.data(), In1.data()};
    TypeParam* Out[2] = {Out0.data(), Out1.data()};
    TypeParam** Arrays[2] = {In, Out};
    Arrays[Null / 2][Null % 2] = nullptr;
    this->Effect.Process(In, Out, 64);
    if constexpr (std::is_same_v<TypeParam, float>) this->Effect.ProcessAccumulating(In, Out, 64);
    EXPECT_EQ(Out0, std::vector<TypeParam>(64, -7)) << "null pointer " << Null;
    EXPECT_EQ(Out1, std::vector<TypeParam>(64, -7)) << "null pointer " << Null;
  }
}

TEST_F(PluginLibrary, AutomationSampleRateAndSuspendReachTheModule) {
  Effect.SetParameter(5, 1.0f);  // Ratio 100
  EXPECT_EQ(Effect.Text(effGetParamDisplay, 5), "1:100");
  EXPECT_FLOAT_EQ(Effect.Parameter(5), 1.0f);
  EXPECT_EQ(Effect.SetSampleRate(96000.0f), 1);
  EXPECT_EQ(Effect.SetBlockSize(64), 0);
  EXPECT_EQ(Effect.Resume(), 0);
  std::vector<float> Loud(64, 0.9f), Out0(64), Out1(64);
  float* In[2] = {Loud.data(), Loud.data()};
  float* Out[2] = {Out0.data(), Out1.data()};
  for (int b = 0; b < 100; ++b) Effect.Process(In, Out, 64);
  EXPECT_LT(std::fabs(Out0.back()), 0.9f);
  EXPECT_EQ(Effect.Suspend(), 0);
}

// A host saves what getParameter returns and sets it again when it loads the
// session (Ardour does): every value reads back exactly as the host set it,
// and going round a hundred times changes nothing.
TEST_F(PluginLibrary, EveryParameterReadsBackExactlyTheValueTheHostSet) {
  std::mt19937 Random(11);
  std::uniform_real_distribution<float> Unit(0.0f, 1.0f);
  for (TVstInt32 i = 0; i < Effect->numParams; ++i) {
    int Inexact = 0, Moved = 0;
    for (int n = 0; n < 3000; ++n) {
      const float v = Unit(Random);
      Effect.SetParameter(i, v);
      if (Effect.Parameter(i) != v) ++Inexact;
      if (n % 10 != 0) continue;
      for (int Round = 0; Round < 100; ++Round) Effect.SetParameter(i, Effect.Parameter(i));
      if (Effect.Parameter(i) != v) ++Moved;
    }
    EXPECT_EQ(Inexact, 0) << "parameter " << i << ": values of 3000 that read back inexactly";
    EXPECT_EQ(Moved, 0) << "parameter " << i << ": values of 300 that moved in 100 rounds";
  }
}

// The whole session: settings read from one instance and set on a fresh one render the same bits.
TEST_F(PluginLibrary, ASessionSavedAndLoadedRendersTheSameBits) {
  std::mt19937 Random(5);
  std::uniform_real_distribution<float> Unit(0.0f, 1.0f);
  int Differing = 0;
  for (int Session = 0; Session < 100; ++Session) {
    Reopen();
    for (TVstInt32 i = 1; i < Effect->numParams; ++i) Effect.SetParameter(i, Unit(Random));
    std::vector<float> Saved(static_cast<size_t>(Effect->numParams));
    for (TVstInt32 i = 0; i < Effect->numParams; ++i) Saved[static_cast<size_t>(i)] = Effect.Parameter(i);
    const std::vector<float> Original = Render();
    Reopen();
    for (TVstInt32 i = 0; i < Effect->numParams; ++i) Effect.SetParameter(i, Saved[static_cast<size_t>(i)]);
    if (Render() != Original) ++Differing;
  }
  EXPECT_EQ(Differing, 0) << "sessions of 100 that rendered differently after loading";
}

// A value from the host that is no finite number is refused: the parameter
// keeps its value, the host reads that back, and the audio is the audio of an
// instance that never received it.
TEST_F(PluginLibrary, NonFiniteValuesFromTheHostAreRefused) {
  const float Refused[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
  auto Configure = [this] {
    Reopen();
    for (TVstInt32 i = 1; i < Effect->numParams; ++i) Effect.SetParameter(i, 0.05f + 0.07f * i);
  };
  Configure();
  const std::vector<float> Expected = Render();
  Configure();
  for (TVstInt32 i = 0; i < Effect->numParams; ++i) {
    const float Kept = Effect.Parameter(i);
    const std::string Display = Effect.Text(effGetParamDisplay, i);
    for (float Value : Refused) {
      Effect.SetParameter(i, Value);
      EXPECT_EQ(Effect.Parameter(i), Kept) << "parameter " << i << " set to " << Value;
      EXPECT_EQ(Effect.Text(effGetParamDisplay, i), Display) << "parameter " << i << " set to " << Value;
    }
  }
  const std::vector<float> Output = Render();
  EXPECT_TRUE(std::all_of(Output.begin(), Output.end(), [](float y) { return std::isfinite(y); }));
  EXPECT_EQ(Output, Expected);
}

TEST_F(PluginLibrary, ClosesWithoutTheEditorBeingClosedAndUnloads) {
  EXPECT_EQ(Effect.Close(), 1);
  EXPECT_TRUE(Library.Unload());
}

}  // namespace
