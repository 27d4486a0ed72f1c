// Our plug-in as a CLAP plug-in, loaded with dlopen by our CLAP host as a
// host loads it, beside the VST 2.4 library: the same bits for the same
// settings, parameter events inside a block at their sample offsets, its
// parameter table, its state, and the thread rules its entries check.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ClapEventLists.h"
#include "ClapInstance.h"
#include "ClapLibrary.h"
#include "ClapTestHost.h"
#include "Host/EffectLibrary.h"
#include "../ReferenceRender.h"

namespace {

constexpr char kPluginId[] = "urn:ombrel:leveling-amplifier";
constexpr double kSampleRate = 48000;
constexpr std::uint32_t kBlock = 512;
constexpr int kBlocks = 4;

// Parameter indices, which are the CLAP ids.
enum : TClapId {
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

template <class T>
using TChannels = TClapInstance::TChannels<T>;

// Level steps (quiet, loud, full scale, silence) over noise on the left and a sine on the right, so that the
// amplifier attacks and releases within the render.
template <class T>
TChannels<T> TestSignal() {
  const std::uint32_t Frames = kBlock * kBlocks;
  TChannels<T> Channels(2, std::vector<T>(Frames));
  std::uint32_t Seed = 12345;
  const double Steps[4] = {0.02, 0.7, 1.0, 0.0};
  for (std::uint32_t i = 0; i < Frames; ++i) {
    Seed = Seed * 1664525u + 1013904223u;
    const double Level = Steps[i * 4 / Frames];
    Channels[0][i] = T(Level * (double(Seed >> 8) / 8388608.0 - 1.0));
    Channels[1][i] = T(Level * std::sin(0.05 * i));
  }
  return Channels;
}

// A parameter change inside the render: in block Block at frame Offset, the normalised value a VST 2.4 host
// sends. The CLAP host sends the real value it stands for (linear parameters only, so both agree exactly).
struct TChange {
  int Block;
  std::uint32_t Offset;
  TClapId Param;
  float Normalised;
};

const TChange kChanges[] = {
    {0, 0, kInput, 0.625f},    // +6 dB from the first frame
    {0, 0, kRatio, 0.25f},     // 25.75
    {1, 100, kInput, 0.75f},   // +12 dB
    {1, 100, kMix, 0.5f},      // two changes at one offset
    {2, 1, kKnee, 0.125f},     // after a piece of one frame
    {2, 200, kHPOrder, 1.0f},  // order 4
    {2, 511, kOutput, 0.25f},  // -12 dB before the last frame
    {3, 300, kMix, 1.0f},      // all wet
};

double RealValue(const TClapParamInfo& Info, float Normalised) {
  return static_cast<float>(static_cast<double>(Normalised) * (Info.MaxValue - Info.MinValue) + Info.MinValue);
}

class OmbrelClap : public testing::Test {
 protected:
  TClapLibrary Library{OMBREL_CLAP_PATH};
  TClapTestHost Host;
  TClapInstance Instance{Library, Host, kPluginId};
};

TEST_F(OmbrelClap, FactoryDescribesThePluginAsTheVst24LibraryNamesIt) {
  const TClapPluginFactory& Factory = Library.Factory();
  ASSERT_EQ(Factory.GetPluginCount(&Factory), 1u);
  const TClapPluginDescriptor& Descriptor = *Factory.GetPluginDescriptor(&Factory, 0);
  TEffectLibrary Vst(OMBREL_VST_PATH);
  TEffectProxy Effect = Vst.CreateEffect(&ReferenceRender::Host);
  EXPECT_STREQ(Descriptor.Id, kPluginId);
  EXPECT_EQ(Descriptor.Name, Effect.Text(effGetEffectName));
  EXPECT_EQ(Descriptor.Vendor, Effect.Text(effGetVendorString));
  EXPECT_STREQ(Descriptor.Version, "1.0");
  EXPECT_STREQ(Descriptor.Description, "A stereo, gain-linked leveling amplifier with a high-pass in its detector");
  EXPECT_EQ(std::string(Descriptor.Url) + Descriptor.ManualUrl + Descriptor.SupportUrl, "") << "no addresses";
  std::vector<std::string> Features;
  for (const char* const* Feature = Descriptor.Features; *Feature; ++Feature) Features.emplace_back(*Feature);
  EXPECT_EQ(Features, (std::vector<std::string>{"audio-effect", "compressor", "stereo"}));
  Effect.Close();
}

// Ids are indices; values are real values; "On/Off" is CLAP's bypass (1 bypasses), the meter source and the
// high-pass order are stepped enumerations.
TEST_F(OmbrelClap, ListsTheParameterTableWithBypassAndEnumerationsFlagged) {
  struct TExpected {
    const char* Name;
    const char* Group;
    double Min, Max, Default;
    std::uint32_t Flags;
  };
  constexpr std::uint32_t Auto = cpfIsAutomatable;
  const TExpected Expected[] = {
      {"On/Off", "", 0, 1, 0, Auto | cpfIsBypass | cpfIsStepped},
      {"Input", "I/O", -24, 24, 0, Auto},
      {"Output", "I/O", -24, 24, 0, Auto},
      {"Attack", "Time Constants", 0.2f, 20, 1, Auto},
      {"Release", "Time Constants", 10, 500, 100, Auto},
      {"Ratio", "Characteristic", 1, 100, 10, Auto},
      {"Soft Knee", "Characteristic", 0, 10, 5, Auto},
      {"Mix", "", 0, 100, 100, Auto},
      {"VUMeterDisplay", "VUMeter", 0, 2, 0, Auto | cpfIsEnum | cpfIsStepped},
      {"VUMeterSpeed", "VUMeter", 1, 1000, 50, Auto},
      {"Highpass Frequency", "Sidechain Filter", 1, 20, 10, Auto},
      {"Highpass Order", "Sidechain Filter", 1, 4, 1, Auto | cpfIsEnum | cpfIsStepped},
  };
  const auto Params = Instance.Params();
  ASSERT_EQ(Params.size(), std::size(Expected));
  for (std::size_t i = 0; i < Params.size(); ++i) {
    SCOPED_TRACE(Expected[i].Name);
    EXPECT_EQ(Params[i].Id, i);
    EXPECT_STREQ(Params[i].Name, Expected[i].Name);
    EXPECT_STREQ(Params[i].Module, Expected[i].Group);
    EXPECT_EQ(Params[i].MinValue, Expected[i].Min);
    EXPECT_EQ(Params[i].MaxValue, Expected[i].Max);
    EXPECT_EQ(Params[i].DefaultValue, Expected[i].Default);
    EXPECT_EQ(Params[i].Flags, Expected[i].Flags);
    EXPECT_EQ(Instance.ParamValue(Params[i].Id), Expected[i].Default);
  }
}

TEST_F(OmbrelClap, HasOneStereoPortEachWayIn32And64Bits) {
  for (bool IsInput : {true, false}) {
    const auto Ports = Instance.AudioPorts(IsInput);
    ASSERT_EQ(Ports.size(), 1u);
    EXPECT_EQ(Ports[0].ChannelCount, 2u);
    EXPECT_EQ(Ports[0].Flags, capIsMain | capSupports64Bits);
    EXPECT_STREQ(Ports[0].PortType, kClapPortStereo);
  }
  const auto* Latency = Instance.Extension<TClapPluginLatency>(kClapExtLatency);
  ASSERT_NE(Latency, nullptr);
  EXPECT_EQ(Latency->Get(&Instance.Plugin()), 0u);
}

// The host's text of a value, whatever the parameter holds now.
TEST_F(OmbrelClap, ValueTextsAreTheDisplayAndLabelOfThatValue) {
  const auto* Params = Instance.Extension<TClapPluginParams>(kClapExtParams);
  const struct {
    TClapId Param;
    double Value;
    const char* Text;
  } Cases[] = {{kOnOff, 0, "On"},  {kOnOff, 1, "Off"},    {kAttack, 0.5, "500.0 \xC2\xB5s"}, {kAttack, 2, "2.0 ms"},
               {kRatio, 4, "1:4"}, {kInput, -6, "-6 dB"}, {kMeter, 1, "Gain Reduction"},     {kHPOrder, 3, "3"}};
  for (const auto& Case : Cases) {
    char Text[64] = {};
    ASSERT_TRUE(Params->ValueToText(&Instance.Plugin(), Case.Param, Case.Value, Text, sizeof(Text)));
    EXPECT_STREQ(Text, Case.Text);
  }
  char Text[64] = {};
  EXPECT_FALSE(Params->ValueToText(&Instance.Plugin(), kInput, NAN, Text, sizeof(Text))) << "no text for no number";
  EXPECT_EQ(Instance.ParamValue(kAttack), 1) << "formatting changes no value";
  double Value = 0;
  EXPECT_FALSE(Params->TextToValue(&Instance.Plugin(), kRatio, "4", &Value)) << "as effString2Parameter: no parser";
}

// The same render through the VST 2.4 library.
template <class T>
TChannels<T> VstRender(const TChannels<T>& Input) {
  TChannels<T> Output(2, std::vector<T>(Input[0].size()));
  const T* In[2] = {Input[0].data(), Input[1].data()};
  T* Out[2] = {Output[0].data(), Output[1].data()};
  ReferenceRender::Render(OMBREL_VST_PATH, kSampleRate, kBlock, kBlocks, kChanges, In, Out);
  return Output;
}

template <class T>
TChannels<T> ClapRender(TClapInstance& Instance, const TChannels<T>& Input) {
  const auto Params = Instance.Params();
  Instance.Activate(kSampleRate, kBlock);
  TChannels<T> Output(2);
  for (int Block = 0; Block < kBlocks; ++Block) {
    TClapInputEventList Events;
    for (const TChange& Change : kChanges)
      if (Change.Block == Block)
        Events.AddParamValue(Change.Offset, Change.Param, RealValue(Params[Change.Param], Change.Normalised));
    TChannels<T> In(2), Out;
    for (int c = 0; c < 2; ++c)
      In[c].assign(Input[c].begin() + Block * kBlock, Input[c].begin() + (Block + 1) * kBlock);
    TClapOutputEventList OutEvents;
    EXPECT_EQ(Instance.Process(In, Out, Events, OutEvents), cpsContinue);
    for (int c = 0; c < 2; ++c) Output[c].insert(Output[c].end(), Out[c].begin(), Out[c].end());
  }
  return Output;
}

template <class T>
void ExpectSameBits(const TChannels<T>& Clap, const TChannels<T>& Vst) {
  ASSERT_EQ(Clap.size(), 2u);
  for (int c = 0; c < 2; ++c) {
    ASSERT_EQ(Clap[c].size(), Vst[c].size());
    for (std::size_t i = 0; i < Clap[c].size(); ++i)
      ASSERT_EQ(std::memcmp(&Clap[c][i], &Vst[c][i], sizeof(T)), 0)
          << "channel " << c << ", frame " << i << ": " << Clap[c][i] << " against " << Vst[c][i];
  }
}

TEST_F(OmbrelClap, RendersTheBitsOfTheVst24LibraryWithEventsInsideBlocksIn32Bits) {
  const auto Input = TestSignal<float>();
  ExpectSameBits(ClapRender(Instance, Input), VstRender(Input));
}

TEST_F(OmbrelClap, RendersTheBitsOfTheVst24LibraryWithEventsInsideBlocksIn64Bits) {
  const auto Input = TestSignal<double>();
  ExpectSameBits(ClapRender(Instance, Input), VstRender(Input));
}

// The render is not the same as one that takes every change at the block's start.
TEST_F(OmbrelClap, AnEventAppliesAtItsOffsetNotAtTheBlocksStart) {
  Instance.Activate(kSampleRate, kBlock);
  TChannels<float> Input = TestSignal<float>(), First, Second;
  for (auto& Channel : Input) Channel.resize(kBlock);
  TClapInputEventList Events;
  Events.AddParamValue(256, kOutput, -12);
  TClapOutputEventList OutEvents;
  ASSERT_EQ(Instance.Process(Input, First, Events, OutEvents), cpsContinue);
  TClapTestHost OtherHost;
  TClapInstance Other(Library, OtherHost, kPluginId);
  Other.Activate(kSampleRate, kBlock);
  TClapInputEventList None;
  ASSERT_EQ(Other.Process(Input, Second, None, OutEvents), cpsContinue);
  for (std::uint32_t i = 0; i < 256; ++i) ASSERT_EQ(First[0][i], Second[0][i]) << i;
  EXPECT_NE(First[0][300], Second[0][300]);
  EXPECT_EQ(Instance.ParamValue(kOutput), -12);
}

// The host's bypass fades over 10 ms (480 frames here) instead of switching at once, then passes the input through.
TEST_F(OmbrelClap, ABypassSwitchFadesThenPassesTheInputThrough) {
  Instance.Activate(kSampleRate, kBlock);
  TChannels<float> Input = TestSignal<float>(), Warm, Output;
  for (auto& Channel : Input) Channel.resize(kBlock);
  TClapInputEventList None, Bypass;
  TClapOutputEventList OutEvents;
  ASSERT_EQ(Instance.Process(Input, Warm, None, OutEvents), cpsContinue);
  Bypass.AddParamValue(0, kOnOff, 1);
  ASSERT_EQ(Instance.Process(Input, Output, Bypass, OutEvents), cpsContinue);
  EXPECT_NE(Output[0][0], Input[0][0]) << "a hard switch";
  for (std::uint32_t i = 480; i < kBlock; ++i) ASSERT_EQ(Output[0][i], Input[0][i]) << i;
}

TEST_F(OmbrelClap, BypassedItPassesTheInputThrough) {
  Instance.Activate(kSampleRate, kBlock);
  TChannels<double> Input = TestSignal<double>(), Output;
  for (auto& Channel : Input) Channel.resize(kBlock);
  TClapInputEventList Events;
  Events.AddParamValue(0, kOnOff, 1);
  TClapOutputEventList OutEvents;
  ASSERT_EQ(Instance.Process(Input, Output, Events, OutEvents), cpsContinue);
  EXPECT_EQ(Output, Input);
}

// A block whose ports carry neither both 32-bit nor both 64-bit stereo channels is refused, not read.
TEST_F(OmbrelClap, RefusesABlockWithoutStereoChannels) {
  Instance.Activate(kSampleRate, kBlock);
  TClapInputEventList Events;
  TClapOutputEventList OutEvents;
  // Our host fills the declared stereo port, so a missing channel is simulated with a null pointer.
  std::vector<float> Left(kBlock), Right(kBlock);
  float* Channels[2] = {Left.data(), nullptr};
  const TClapAudioBuffer In = {Channels, nullptr, 2, 0, 0};
  float* OutChannels[2] = {Left.data(), Right.data()};
  TClapAudioBuffer Out = {OutChannels, nullptr, 2, 0, 0};
  const TClapProcess Block = {0, kBlock, nullptr, &In, &Out, 1, 1, Events.Record(), OutEvents.Record()};
  TClapTestHost::TAudioScope Audio(Host);
  EXPECT_EQ(Instance.Plugin().Process(&Instance.Plugin(), &Block), cpsError);
}

class OmbrelClapState : public OmbrelClap {
 protected:
  std::vector<std::uint8_t> Saved(std::size_t MaxChunk = 7) {
    std::vector<std::uint8_t> Bytes;
    EXPECT_TRUE(Instance.SaveState(Bytes, MaxChunk));
    return Bytes;
  }
  void Set(TClapId Param, double Value) {
    TClapInputEventList Events;
    Events.AddParamValue(0, Param, Value);
    TClapOutputEventList Out;
    Instance.Extension<TClapPluginParams>(kClapExtParams)->Flush(&Instance.Plugin(), Events.Record(), Out.Record());
  }
};

std::vector<std::uint8_t> ValueBytes(std::initializer_list<float> Values) {
  std::vector<std::uint8_t> Bytes;
  for (float Value : Values)
    for (int i = 0; i < 4; ++i)
      Bytes.push_back(static_cast<std::uint8_t>(std::bit_cast<std::uint32_t>(Value) >> 8 * i));
  return Bytes;
}

// Each value a 32-bit little-endian float, in parameter order; read back in short moves.
TEST_F(OmbrelClapState, SavesTheValuesAndLoadsThemBackByteForByte) {
  Set(kRatio, 4);
  Set(kAttack, 0.5);
  const auto State = Saved();
  EXPECT_EQ(State, ValueBytes({0, 0, 0, 0.5f, 100, 4, 5, 100, 0, 50, 10, 1}));
  TClapTestHost OtherHost;
  TClapInstance Other(Library, OtherHost, kPluginId);
  ASSERT_TRUE(Other.LoadState(State, 5));
  EXPECT_EQ(Other.ParamValue(kRatio), 4);
  std::vector<std::uint8_t> Again;
  ASSERT_TRUE(Other.SaveState(Again, 64));
  EXPECT_EQ(Again, State);
  EXPECT_EQ(OtherHost.ParamRescans(), (std::vector<std::uint32_t>{cprValues})) << "the host rereads the values";
}

// Parameters are only added at the end: an older, shorter state sets what it holds.
TEST_F(OmbrelClapState, AShorterStateSetsTheValuesItHolds) {
  ASSERT_TRUE(Instance.LoadState(ValueBytes({1, 6}), 64));
  EXPECT_EQ(Instance.ParamValue(kOnOff), 1);
  EXPECT_EQ(Instance.ParamValue(kInput), 6);
  EXPECT_EQ(Instance.ParamValue(kRatio), 10);
}

TEST_F(OmbrelClapState, RefusesAMalformedStateWholeChangingNothing) {
  Set(kRatio, 4);
  const auto Before = Saved();
  ASSERT_EQ(Before.size(), 48u);
  const std::vector<std::uint8_t> Ragged(Before.begin(), Before.end() - 1);
  std::vector<std::uint8_t> TooLong = Before;
  TooLong.insert(TooLong.end(), {0, 0, 0, 0});
  const struct {
    const char* What;
    std::vector<std::uint8_t> State;
  } Cases[] = {{"not a whole number of values", Ragged},
               {"more values than parameters", TooLong},
               {"a value that is no number", ValueBytes({1, 6, std::nanf("")})},
               {"an infinite value", ValueBytes({1, INFINITY})}};
  for (const auto& Case : Cases) {
    EXPECT_FALSE(Instance.LoadState(Case.State, 64)) << Case.What;
    EXPECT_EQ(Saved(), Before) << Case.What;
  }
  EXPECT_TRUE(Host.ParamRescans().empty());
}

// Debug and test builds report an entry on another thread than CLAP gives it, once per entry, and run it.
TEST_F(OmbrelClap, EntriesOnTheWrongThreadAreReportedOnce) {
#ifndef OMBREL_CHECK_THREADS
  GTEST_SKIP() << "the entries check their thread only in debug and test builds";
#endif
  const auto* Gui = Instance.Extension<TClapPluginGui>(kClapExtGui);
  const auto* Params = Instance.Extension<TClapPluginParams>(kClapExtParams);
  const TClapPlugin* Plugin = &Instance.Plugin();
  testing::internal::CaptureStderr();
  bool CanResize = true;
  std::thread([&] {
    CanResize = Gui->CanResize(Plugin);
    Gui->CanResize(Plugin);
  }).join();
  std::uint32_t Count = 0;
  std::thread([&] { Count = Params->Count(Plugin); }).join();
  Instance.Plugin().Reset(Plugin);  // an audio-thread entry on the main thread
  const std::string Report = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(CanResize);
  EXPECT_EQ(Count, 12u);
  EXPECT_EQ(Report,
            "CLAP thread check: gui.can_resize came on another thread than the host's main thread (reported once per "
            "instance)\n"
            "CLAP thread check: params.count came on another thread than the host's main thread (reported once per "
            "instance)\n"
            "CLAP thread check: plugin.reset came on another thread than the host's audio thread (reported once per "
            "instance)\n");
}

TEST_F(OmbrelClap, EntriesOnTheirThreadsAreQuiet) {
  testing::internal::CaptureStderr();
  const auto Input = TestSignal<float>();
  ClapRender(Instance, Input);
  Instance.Params();
  std::vector<std::uint8_t> State;
  Instance.SaveState(State, 64);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
