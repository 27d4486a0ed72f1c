// Our plug-in as a VST 3 plug-in, its bundle loaded with dlopen by our VST 3
// host as a host loads it, beside the VST 2.4 library: the factory's class,
// the parameter table, value texts, the same bits for the same settings with
// parameter changes inside blocks at their sample offsets, in 32 and 64 bits,
// the state, and the teardown.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Host/EffectLibrary.h"
#include "../ReferenceRender.h"
#include "Utf16.h"
#include "VST3Plugin.h"

using namespace Vst3;

namespace {

constexpr TSampleRate kSampleRate = 48000;
constexpr TInt32 kBlock = 512;
constexpr int kBlocks = 4;

// Parameter indices, which are the VST 3 ids.
enum : TParamID {
  kOnOff = 0,
  kInput,
  kOutput,
  kAttack,
  kRelease,
  kRatio,
  kKnee,
  kMix,
  kMeter,
  kSpeed,
  kHPFreq,
  kHPOrder
};

// The class id hosts store: "OMBL", "VST3", the FNV-1a hash of the name.
const TFUID kClassId = TFUID::FromWords(0x4F4D424C, 0x56535433, 0x918D082D, 0x1125ECF1);

// Level steps (quiet, loud, full scale, silence) over noise on the left and a sine on the right, so that the
// amplifier attacks and releases within the render.
template <class T>
TStereo<T> TestSignal() {
  const int Frames = kBlock * kBlocks;
  TStereo<T> Signal{std::vector<T>(Frames), std::vector<T>(Frames)};
  std::uint32_t Seed = 12345;
  const double Steps[4] = {0.02, 0.7, 1.0, 0.0};
  for (int i = 0; i < Frames; ++i) {
    Seed = Seed * 1664525u + 1013904223u;
    const double Level = Steps[i * 4 / Frames];
    Signal.Left[i] = T(Level * (double(Seed >> 8) / 8388608.0 - 1.0));
    Signal.Right[i] = T(Level * std::sin(0.05 * i));
  }
  return Signal;
}

template <class T>
TStereo<T> Slice(const TStereo<T>& Signal, int Block) {
  const auto From = Signal.Left.begin() + Block * kBlock, FromRight = Signal.Right.begin() + Block * kBlock;
  return {{From, From + kBlock}, {FromRight, FromRight + kBlock}};
}

// A parameter change inside the render: in block Block at frame Offset, the normalised value both hosts send.
struct TChange {
  int Block;
  TInt32 Offset;
  TParamID Param;
  float Normalised;
};

const TChange kChanges[] = {
    {0, 0, kInput, 0.625f},                              // +6 dB from the first frame
    {0, 0, kAttack, 0.3f},                               // a logarithmic curve
    {0, 0, kRelease, 0.7f},   {1, 100, kInput, 0.75f},   // +12 dB
    {1, 100, kMix, 0.5f},                                // two changes at one offset
    {1, 300, kInput, 0.5f},                              // the same parameter again in the block
    {2, 1, kKnee, 0.125f},                               // after a piece of one frame
    {2, 200, kHPOrder, 1.0f},                            // order 4
    {2, 250, kHPFreq, 0.9f},  {2, 511, kOutput, 0.25f},  // -12 dB before the last frame
    {3, 300, kMix, 1.0f},                                // all wet (the bypass fades: a test of its own)
};

// The same render through the VST 2.4 library.
template <class T>
TStereo<T> VstRender(const TStereo<T>& Input) {
  TStereo<T> Output{std::vector<T>(Input.Left.size()), std::vector<T>(Input.Right.size())};
  const T* In[2] = {Input.Left.data(), Input.Right.data()};
  T* Out[2] = {Output.Left.data(), Output.Right.data()};
  ReferenceRender::Render(OMBREL_VST_PATH, kSampleRate, kBlock, kBlocks, kChanges, In, Out);
  return Output;
}

template <class T>
void Append(TStereo<T>& To, const TStereo<T>& Block) {
  To.Left.insert(To.Left.end(), Block.Left.begin(), Block.Left.end());
  To.Right.insert(To.Right.end(), Block.Right.begin(), Block.Right.end());
}

template <class T>
void ExpectSameBits(const TStereo<T>& Actual, const TStereo<T>& Expected) {
  ASSERT_EQ(Actual.Left.size(), Expected.Left.size());
  ASSERT_EQ(Actual.Right.size(), Expected.Right.size());
  for (std::size_t i = 0; i < Actual.Left.size(); ++i) {
    ASSERT_EQ(std::memcmp(&Actual.Left[i], &Expected.Left[i], sizeof(T)), 0) << "left, frame " << i;
    ASSERT_EQ(std::memcmp(&Actual.Right[i], &Expected.Right[i], sizeof(T)), 0) << "right, frame " << i;
  }
}

std::vector<char> ValueBytes(const std::vector<float>& Values) {
  std::vector<char> Bytes;
  for (float Value : Values)
    for (int i = 0; i < 4; ++i) Bytes.push_back(static_cast<char>(std::bit_cast<std::uint32_t>(Value) >> 8 * i));
  return Bytes;
}

class OmbrelVST3 : public testing::Test {
 protected:
  IPluginFactory& Factory() { return FModule.Factory(); }
  std::unique_ptr<TVST3Plugin> Create() { return std::make_unique<TVST3Plugin>(FModule, kClassId.Bytes, FHost); }

  template <class T>
  TStereo<T> Render(TVST3Plugin& Plugin, const TStereo<T>& Input) {
    Plugin.Start(kSampleRate, kBlock, std::is_same_v<T, float> ? sssSample32 : sssSample64);
    TStereo<T> Output;
    for (int Block = 0; Block < kBlocks; ++Block) {
      TParameterChanges Changes;
      for (const TChange& Change : kChanges)
        if (Change.Block == Block) Changes.Add(Change.Param, Change.Offset, Change.Normalised);
      Append(Output, Plugin.Process(Slice(Input, Block), &Changes));
    }
    return Output;
  }

  THostContext FHost;  // outlives the module and every instance
  TVST3Module FModule{OMBREL_VST3_BUNDLE};
};

TEST_F(OmbrelVST3, FactoryNamesTheClassAsTheVst24LibraryNamesIt) {
  TEffectLibrary Vst(OMBREL_VST_PATH);
  TEffectProxy Effect = Vst.CreateEffect(&ReferenceRender::Host);
  const std::string Name = Effect.Text(effGetEffectName), Vendor = Effect.Text(effGetVendorString);
  Effect.Close();

  TFactoryInfo Info{};
  ASSERT_EQ(Factory().GetFactoryInfo(&Info), kResultOk);
  EXPECT_EQ(Info.Vendor, Vendor);
  EXPECT_TRUE(Info.Flags & TFactoryInfo::ffUnicode);
  ASSERT_EQ(Factory().CountClasses(), 1);
  void* Found = nullptr;
  ASSERT_EQ(Factory().QueryInterface(IPluginFactory3::Iid.Bytes, &Found), kResultOk);
  auto* Factory3 = static_cast<IPluginFactory3*>(Found);
  TClassInfo2 Class{};
  TClassInfoW Wide{};
  ASSERT_EQ(Factory3->GetClassInfo2(0, &Class), kResultOk);
  ASSERT_EQ(Factory3->GetClassInfoUnicode(0, &Wide), kResultOk);
  EXPECT_TRUE(kClassId.Is(Class.Cid)) << "the class id never changes";
  EXPECT_TRUE(kClassId.Is(Wide.Cid));
  EXPECT_STREQ(Class.Category, kVstAudioEffectClass);
  EXPECT_EQ(Class.Cardinality, kManyInstances);
  EXPECT_EQ(Class.Name, Name);
  EXPECT_EQ(Class.Vendor, Vendor);
  EXPECT_STREQ(Class.Version, "1.0");
  EXPECT_STREQ(Class.SubCategories, "Fx|Dynamics");
  EXPECT_EQ(Utf8(Wide.Name), Name);
  EXPECT_EQ(Utf8(Wide.Vendor), Vendor);
  Factory3->Release();
}

// Ids are indices; plain values are real values; "On/Off" is the host's bypass (1 bypasses), the meter source
// and the high-pass order are lists with a step per value; the attack's label varies, so its texts carry it.
TEST_F(OmbrelVST3, ListsTheParameterTableWithBypassAndListsFlagged) {
  struct TExpected {
    const char *Title, *Units;
    TInt32 StepCount;
    double Min, Max, Default;
    TInt32 Flags;
  };
  constexpr TInt32 Auto = TParameterInfo::pfCanAutomate, List = Auto | TParameterInfo::pfIsList;
  const TExpected Expected[] = {
      {"On/Off", "", 1, 0, 1, 0, Auto | TParameterInfo::pfIsBypass},
      {"Input", "dB", 0, -24, 24, 0, Auto},
      {"Output", "dB", 0, -24, 24, 0, Auto},
      {"Attack", "", 0, 0.2f, 20, 1, Auto},
      {"Release", "ms", 0, 10, 500, 100, Auto},
      {"Ratio", "", 0, 1, 100, 10, Auto},
      {"Soft Knee", "", 0, 0, 10, 5, Auto},
      {"Mix", "%", 0, 0, 100, 100, Auto},
      {"VUMeterDisplay", "", 2, 0, 2, 0, List},
      {"VUMeterSpeed", "ms", 0, 1, 1000, 50, Auto},
      {"Highpass Frequency", "Hz", 0, 1, 20, 10, Auto},
      {"Highpass Order", "", 3, 1, 4, 1, List},
  };
  auto Plugin = Create();
  const std::vector<TParameter> Parameters = Plugin->Parameters();
  ASSERT_EQ(Parameters.size(), std::size(Expected));
  for (std::size_t i = 0; i < Parameters.size(); ++i) {
    const TParameter& Got = Parameters[i];
    const TExpected& Want = Expected[i];
    SCOPED_TRACE(Want.Title);
    EXPECT_EQ(Got.Id, i);
    EXPECT_EQ(Got.Title, Want.Title);
    EXPECT_EQ(Got.Units, Want.Units);
    EXPECT_EQ(Got.StepCount, Want.StepCount);
    EXPECT_EQ(Got.Min, Want.Min);
    EXPECT_EQ(Got.Max, Want.Max);
    EXPECT_FLOAT_EQ(Plugin->PlainOf(Got.Id, Got.Default), Want.Default);
    EXPECT_EQ(Got.Flags, Want.Flags);
    EXPECT_EQ(Plugin->ParamNormalized(Got.Id), Got.Default);
  }
}

// The text of a value, whatever the parameter holds now: the VST 2.4 display (and the varying label).
TEST_F(OmbrelVST3, ValueTextsAreTheDisplaysOfThoseValues) {
  auto Plugin = Create();
  const struct {
    TParamID Param;
    double Plain;
    const char* Text;
  } Cases[] = {{kOnOff, 0, "On"},  {kOnOff, 1, "Off"}, {kAttack, 0.5, "500.0 \xC2\xB5s"}, {kAttack, 2, "2.0 ms"},
               {kRatio, 4, "1:4"}, {kInput, -6, "-6"}, {kMeter, 1, "Gain Reduction"},     {kHPOrder, 3, "3"}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    EXPECT_EQ(Plugin->ValueText(Case.Param, Plugin->NormalizedOf(Case.Param, Case.Plain)), Case.Text);
  }
  EXPECT_EQ(Plugin->ParamNormalized(kAttack), Plugin->NormalizedOf(kAttack, 1)) << "formatting changes no value";
}

class OmbrelVST3Render : public OmbrelVST3, public testing::WithParamInterface<int> {};

TEST_P(OmbrelVST3Render, TheBitsOfTheVst24LibraryWithChangesInsideBlocks) {
  auto Plugin = Create();
  if (GetParam() == 32) {
    const auto Input = TestSignal<float>();
    ExpectSameBits(Render(*Plugin, Input), VstRender(Input));
  } else {
    const auto Input = TestSignal<double>();
    ExpectSameBits(Render(*Plugin, Input), VstRender(Input));
  }
  EXPECT_TRUE(FHost.Handler.Edits().empty()) << "changes from the host are not edits of the plug-in's";
}

INSTANTIATE_TEST_SUITE_P(SampleSizes, OmbrelVST3Render, testing::Values(32, 64),
                         [](const auto& Info) { return std::to_string(Info.param); });

// A change at frame 256 does not reach the frames before it, and does reach those after it.
TEST_F(OmbrelVST3, AChangeAppliesAtItsOffsetNotAtTheBlocksStart) {
  auto Changed = Create(), Unchanged = Create();
  Changed->Start(kSampleRate, kBlock, sssSample32);
  Unchanged->Start(kSampleRate, kBlock, sssSample32);
  const TStereo<float> Input = Slice(TestSignal<float>(), 1);
  TParameterChanges Changes;
  Changes.Add(kOutput, 256, 0.25);
  const TStereo<float> First = Changed->Process(Input, &Changes), Second = Unchanged->Process(Input);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(First.Left[i], Second.Left[i]) << i;
  EXPECT_NE(First.Left[300], Second.Left[300]);
}

// Changes that come with a block of no frames (a host's flush) take effect all the same.
TEST_F(OmbrelVST3, ChangesWithoutFramesTakeEffect) {
  auto Plugin = Create();
  Plugin->Start(kSampleRate, kBlock, sssSample64);
  TParameterChanges Changes;
  Changes.Add(kOnOff, 0, 1.0);
  Plugin->Process(TStereo<double>{}, &Changes);
  const TStereo<double> Input = Slice(TestSignal<double>(), 1);
  const TStereo<double> Output = Plugin->Process(Input);
  EXPECT_EQ(Output.Left, Input.Left) << "bypassed";
  EXPECT_EQ(Output.Right, Input.Right);
}

// The host's bypass fades over 10 ms instead of switching at once, then passes the input through.
TEST_F(OmbrelVST3, ABypassSwitchFadesThenPassesTheInputThrough) {
  auto Plugin = Create();
  Plugin->Start(kSampleRate, kBlock, sssSample32);
  Plugin->Process(Slice(TestSignal<float>(), 0));
  TParameterChanges Changes;
  Changes.Add(kOnOff, 0, 1.0);
  const TStereo<float> Input = Slice(TestSignal<float>(), 1);
  const TStereo<float> Output = Plugin->Process(Input, &Changes);
  EXPECT_NE(Output.Left[0], Input.Left[0]) << "a hard switch";
  const auto Fade = static_cast<std::size_t>(kSampleRate / 100);
  ASSERT_LT(Fade, Output.Left.size());
  for (std::size_t i = Fade; i < Output.Left.size(); ++i) ASSERT_EQ(Output.Left[i], Input.Left[i]) << i;
}

class OmbrelVST3State : public OmbrelVST3 {
 protected:
  // An instance whose first block set Ratio to 25.75, Attack to 0.5 ms and bypassed it.
  std::unique_ptr<TVST3Plugin> Changed() {
    auto Plugin = Create();
    Plugin->Start(kSampleRate, kBlock, sssSample32);
    TParameterChanges Changes;
    Changes.Add(kRatio, 0, 0.25);
    Changes.Add(kAttack, 10, Plugin->NormalizedOf(kAttack, 0.5));
    Changes.Add(kOnOff, 20, 1.0);
    Plugin->Process(Slice(TestSignal<float>(), 0), &Changes);
    return Plugin;
  }
};

// The current program's real values, each a 32-bit little-endian float in parameter order: loaded into a new
// instance, it saves the same bytes, its controller shows the values, and it renders the same bits.
TEST_F(OmbrelVST3State, IsTheCurrentProgramsValuesAndLoadsBack) {
  auto First = Changed();
  const std::vector<float> Values = {1, 0, 0, 0.5f, 100, 25.75f, 5, 100, 0, 50, 10, 1};
  const std::vector<char> State = First->ComponentState();
  EXPECT_EQ(State, ValueBytes(Values));
  EXPECT_EQ(First->ControllerState(), std::vector<char>()) << "the controller keeps no state of its own";

  auto Second = Create();
  Second->LoadComponentState(State);
  EXPECT_EQ(Second->ComponentState(), State);
  for (TParamID Id = 0; Id < Values.size(); ++Id)
    EXPECT_FLOAT_EQ(Second->PlainOf(Id, Second->ParamNormalized(Id)), Values[Id]);
  Second->Start(kSampleRate, kBlock, sssSample32);
  const TStereo<float> Input = Slice(TestSignal<float>(), 1);
  ExpectSameBits(Second->Process(Input), First->Process(Input));
}

// Parameters are only added at the end: an older, shorter state sets what it holds.
TEST_F(OmbrelVST3State, AShorterStateSetsTheValuesItHolds) {
  auto Plugin = Create();
  Plugin->LoadComponentState(ValueBytes({1, 6}));
  EXPECT_EQ(Plugin->ComponentState(), ValueBytes({1, 6, 0, 1, 100, 10, 5, 100, 0, 50, 10, 1}));
}

TEST_F(OmbrelVST3State, AMalformedStateIsRefusedWholeChangingNothing) {
  auto Plugin = Changed();
  const std::vector<char> Before = Plugin->ComponentState();
  ASSERT_EQ(Before.size(), 48u);
  std::vector<char> TooLong = Before;
  TooLong.insert(TooLong.end(), 4, '\0');
  const struct {
    const char* What;
    std::vector<char> State;
  } Cases[] = {{"not a whole number of values", {Before.begin(), Before.end() - 1}},
               {"more values than parameters", TooLong},
               {"a value that is no number", ValueBytes({0, 6, std::nanf("")})},
               {"an infinite value", ValueBytes({0, INFINITY})},
               {"far more than a state", std::vector<char>(1 << 20)}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    EXPECT_THROW(Plugin->LoadComponentState(Case.State), std::runtime_error);
    EXPECT_EQ(Plugin->ComponentState(), Before);
  }
}

// After blocks with changes, the instance gives back every reference to our host objects and is released to
// nothing.
TEST_F(OmbrelVST3, TeardownReleasesEverything) {
  auto Plugin = Create();
  ASSERT_FALSE(Plugin->HasSeparateController());
  Plugin->Start(kSampleRate, kBlock, sssSample32);
  EXPECT_GT(FHost.References(), 0u);
  TParameterChanges Changes;
  Changes.Add(kInput, kBlock / 2, 0.5);
  Plugin->Process(Slice(TestSignal<float>(), 0), &Changes);
  EXPECT_EQ(Changes.AllReferences(), 0u);
  EXPECT_EQ(Plugin->Close().Component, 0u);
  EXPECT_EQ(FHost.References(), 0u);
}

}  // namespace
