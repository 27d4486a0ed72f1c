// Our CLAP declarations from the host's side, against plug-ins we did not
// write: Debian's zam-plugins, loaded with dlopen as a host loads them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ClapEventLists.h"
#include "ClapInstance.h"
#include "ClapLibrary.h"
#include "ClapMemoryStreams.h"
#include "ClapTestHost.h"

namespace {

const std::string kZamCompX2 = ZAM_CLAP_DIR "/ZamCompX2.clap";
const std::string kZaMaximX2 = ZAM_CLAP_DIR "/ZaMaximX2.clap";
constexpr double kSampleRate = 48000;
constexpr std::uint32_t kBlock = 512;

// ZamCompX2's parameter ids.
constexpr TClapId kMakeup = 5;

template <class T>
using TChannels = TClapInstance::TChannels<T>;

// Two sines at half scale, 440 Hz left and 660 Hz right.
template <class T>
TChannels<T> StereoSines(std::uint32_t Frames) {
  TChannels<T> Channels(2, std::vector<T>(Frames));
  for (std::uint32_t Frame = 0; Frame < Frames; ++Frame) {
    const double Time = Frame / kSampleRate;
    Channels[0][Frame] = T(0.5 * std::sin(2 * M_PI * 440 * Time));
    Channels[1][Frame] = T(0.5 * std::sin(2 * M_PI * 660 * Time));
  }
  return Channels;
}

template <class T>
double Rms(const std::vector<T>& Samples, std::size_t Begin, std::size_t End) {
  double Sum = 0;
  for (std::size_t Frame = Begin; Frame < End; ++Frame) Sum += double(Samples[Frame]) * Samples[Frame];
  return std::sqrt(Sum / double(End - Begin));
}

// A peer plug-in and what its factory says of it.
struct TPeer {
  std::string Path;
  std::string Id;
  std::string Name;
  std::string Vendor;
  std::vector<std::string> Features;
  std::vector<std::string> AskedAtInit;  // the host extensions it asks for in init
};

const TPeer kPeers[] = {
    {kZamCompX2,
     "com.zamaudio.ZamCompX2",
     "ZamCompX2",
     "Damien Zammit",
     {"audio-effect", "compressor", "stereo"},
     {"clap.params"}},
    {kZaMaximX2,
     "com.zamaudio.ZaMaximX2",
     "ZaMaximX2",
     "Damien Zammit",
     {"audio-effect", "limiter", "stereo"},
     {"clap.params", "clap.latency", "clap.thread-check"}},
};

class ClapPeerTest : public testing::TestWithParam<TPeer> {};

INSTANTIATE_TEST_SUITE_P(Zam, ClapPeerTest, testing::ValuesIn(kPeers),
                         [](const auto& Info) { return Info.param.Name; });

TEST_P(ClapPeerTest, FactoryEnumeratesThePluginWithItsNameAndVendor) {
  const TPeer& Peer = GetParam();
  TClapLibrary Library(Peer.Path);
  const TClapPluginFactory& Factory = Library.Factory();
  ASSERT_EQ(Factory.GetPluginCount(&Factory), 1u);
  const TClapPluginDescriptor* Descriptor = Factory.GetPluginDescriptor(&Factory, 0);
  ASSERT_NE(Descriptor, nullptr);
  EXPECT_TRUE(ClapVersionIsCompatible(Descriptor->ClapVersion));
  EXPECT_EQ(Descriptor->Id, Peer.Id);
  EXPECT_EQ(Descriptor->Name, Peer.Name);
  EXPECT_EQ(Descriptor->Vendor, Peer.Vendor);
  std::vector<std::string> Features;
  for (const char* const* Feature = Descriptor->Features; *Feature; ++Feature) Features.emplace_back(*Feature);
  EXPECT_EQ(Features, Peer.Features);
}

TEST_P(ClapPeerTest, InitialisesWithOurHostAndAsksItForExtensions) {
  const TPeer& Peer = GetParam();
  TClapLibrary Library(Peer.Path);
  TClapTestHost Host;
  TClapInstance Instance(Library, Host, Peer.Id.c_str());
  EXPECT_EQ(Instance.Plugin().Desc->Id, Peer.Id);
  EXPECT_EQ(Host.AskedExtensions(), Peer.AskedAtInit);
}

TEST_P(ClapPeerTest, ProcessesAStereoBlockIntoFiniteNonSilentOutput) {
  TClapLibrary Library(GetParam().Path);
  TClapTestHost Host;
  TClapInstance Instance(Library, Host, GetParam().Id.c_str());
  Instance.Activate(kSampleRate, kBlock);
  TClapInputEventList Events;
  TClapOutputEventList OutEvents;
  TChannels<float> Output;
  ASSERT_NE(Instance.Process(StereoSines<float>(kBlock), Output, Events, OutEvents), cpsError);
  ASSERT_EQ(Output.size(), 2u);
  for (const auto& Channel : Output) {
    ASSERT_EQ(Channel.size(), kBlock);
    for (float Sample : Channel) ASSERT_TRUE(std::isfinite(Sample));
    EXPECT_GT(Rms(Channel, 0, kBlock), 0.01);
  }
}

// ZamCompX2 in detail: its parameters, ports, and parameter changes in and outside a block.
class ZamCompX2Test : public testing::Test {
 protected:
  TClapLibrary Library{kZamCompX2};
  TClapTestHost Host;
  TClapInstance Instance{Library, Host, "com.zamaudio.ZamCompX2"};
};

TEST_F(ZamCompX2Test, ListsItsParametersWithIdsNamesRangesAndFlags) {
  struct TExpected {
    TClapId Id;
    const char* Name;
    double Min, Max, Default;
    std::uint32_t Flags;
  };
  const TExpected Expected[] = {
      {0, "Attack", 0.1, 100, 10, cpfIsAutomatable},
      {1, "Release", 1, 500, 80, cpfIsAutomatable},
      {2, "Knee", 0, 8, 0, cpfIsAutomatable},
      {3, "Ratio", 1, 20, 4, cpfIsAutomatable},
      {4, "Threshold", -80, 0, 0, cpfIsAutomatable},
      {5, "Makeup", 0, 30, 0, cpfIsAutomatable},
      {6, "Slew", 1, 150, 1, cpfIsAutomatable},
      {7, "Stereo Detection", 0, 1, 0, cpfIsAutomatable | cpfIsStepped},
      {8, "Sidechain", 0, 1, 0, cpfIsAutomatable | cpfIsStepped},
      {9, "Gain Reduction", 0, 20, 0, cpfIsReadonly},
      {10, "Output Level", -45, 20, -45, cpfIsReadonly},
  };
  const auto Params = Instance.Params();
  ASSERT_EQ(Params.size(), std::size(Expected));
  for (std::size_t Index = 0; Index < Params.size(); ++Index) {
    SCOPED_TRACE(Expected[Index].Name);
    EXPECT_EQ(Params[Index].Id, Expected[Index].Id);
    EXPECT_STREQ(Params[Index].Name, Expected[Index].Name);
    EXPECT_FLOAT_EQ(Params[Index].MinValue, Expected[Index].Min);
    EXPECT_FLOAT_EQ(Params[Index].MaxValue, Expected[Index].Max);
    EXPECT_FLOAT_EQ(Params[Index].DefaultValue, Expected[Index].Default);
    EXPECT_EQ(Params[Index].Flags, Expected[Index].Flags);
    EXPECT_FLOAT_EQ(Instance.ParamValue(Params[Index].Id), Expected[Index].Default);
  }
}

TEST_F(ZamCompX2Test, HasAStereoMainPortEachWayIn32BitsOnly) {
  const auto Inputs = Instance.AudioPorts(true);
  const auto Outputs = Instance.AudioPorts(false);
  ASSERT_EQ(Inputs.size(), 2u);  // the main input and a mono sidechain
  ASSERT_EQ(Outputs.size(), 1u);
  for (const auto& Main : {Inputs[0], Outputs[0]}) {
    EXPECT_EQ(Main.ChannelCount, 2u);
    EXPECT_EQ(Main.Flags, capIsMain);
  }
  EXPECT_EQ(Inputs[1].ChannelCount, 1u);
  EXPECT_EQ(Inputs[1].Flags & capIsMain, 0u);
  EXPECT_EQ(Inputs[1].InPlacePair, kClapInvalidId);
}

// A makeup gain of 12 dB delivered at a sample offset inside a block: the
// output from that offset on is 12 dB louder than without it, and the
// parameter holds the value after. (Zam applies all of a block's parameter
// events from the block's start, so the frames before the offset change too.)
TEST_F(ZamCompX2Test, ParamValueEventInsideABlockChangesTheOutput) {
  TClapTestHost ReferenceHost;
  TClapInstance Reference(Library, ReferenceHost, "com.zamaudio.ZamCompX2");
  Reference.Activate(kSampleRate, kBlock);
  Instance.Activate(kSampleRate, kBlock);
  constexpr std::uint32_t kOffset = 256;
  TClapInputEventList NoEvents, Events;
  Events.AddParamValue(kOffset, kMakeup, 12);
  TClapOutputEventList OutEvents;
  TChannels<float> Plain, Changed;
  ASSERT_NE(Reference.Process(StereoSines<float>(kBlock), Plain, NoEvents, OutEvents), cpsError);
  ASSERT_NE(Instance.Process(StereoSines<float>(kBlock), Changed, Events, OutEvents), cpsError);
  for (std::size_t Channel = 0; Channel < 2; ++Channel) {
    const double Gain = Rms(Changed[Channel], kOffset, kBlock) / Rms(Plain[Channel], kOffset, kBlock);
    EXPECT_NEAR(20 * std::log10(Gain), 12, 0.01);
  }
  EXPECT_EQ(Instance.ParamValue(kMakeup), 12);
}

// Its output level meter comes back as a parameter value event of the block,
// copied into our output list: the sines' peak, 0.5, is -6.02 dB.
TEST_F(ZamCompX2Test, PushesItsOutputLevelAsAParamValueEvent) {
  constexpr TClapId kOutputLevel = 10;
  Instance.Activate(kSampleRate, kBlock);
  TClapInputEventList Events;
  TClapOutputEventList OutEvents;
  TChannels<float> Output;
  ASSERT_NE(Instance.Process(StereoSines<float>(kBlock), Output, Events, OutEvents), cpsError);
  const auto Pushed = OutEvents.Events();
  ASSERT_EQ(Pushed.size(), 1u);
  ASSERT_EQ(Pushed[0]->Size, sizeof(TClapEventParamValue));
  EXPECT_EQ(Pushed[0]->SpaceId, kClapCoreEventSpaceId);
  EXPECT_EQ(Pushed[0]->Type, cetParamValue);
  EXPECT_LT(Pushed[0]->Time, kBlock);
  const auto& Value = *reinterpret_cast<const TClapEventParamValue*>(Pushed[0]);
  EXPECT_EQ(Value.ParamId, kOutputLevel);
  EXPECT_NEAR(Value.Value, 20 * std::log10(0.5), 0.01);
}

TEST_F(ZamCompX2Test, FlushDeliversParamValuesOutsideProcessing) {
  const auto* Params = Instance.Extension<TClapPluginParams>(kClapExtParams);
  ASSERT_NE(Params, nullptr);
  TClapInputEventList Events;
  Events.AddParamValue(0, kMakeup, 6);
  TClapOutputEventList OutEvents;
  Params->Flush(&Instance.Plugin(), Events.Record(), OutEvents.Record());
  EXPECT_EQ(Instance.ParamValue(kMakeup), 6);
}

// ZaMaximX2 looks ahead 10 ms, and tells our host's latency service so.
TEST(ZaMaximX2, ReportsItsLatencyAndTellsTheHost) {
  TClapLibrary Library(kZaMaximX2);
  TClapTestHost Host;
  {
    TClapInstance Instance(Library, Host, "com.zamaudio.ZaMaximX2");
    const auto* Latency = Instance.Extension<TClapPluginLatency>(kClapExtLatency);
    ASSERT_NE(Latency, nullptr);
    Instance.Activate(kSampleRate, kBlock);
    EXPECT_EQ(Latency->Get(&Instance.Plugin()), 480u);
  }
  EXPECT_EQ(Host.LatencyChanges(), 1);
}

TEST(ClapMemoryStreams, CarryBytesThroughTheStreamRecordsInShortMoves) {
  const std::vector<std::uint8_t> Bytes = {1, 2, 3, 4, 5, 6, 7};
  TClapMemoryOStream Out(3);
  for (std::size_t Written = 0; Written < Bytes.size();) {
    const std::int64_t Count = Out.Record()->Write(Out.Record(), Bytes.data() + Written, Bytes.size() - Written);
    ASSERT_EQ(Count, std::min<std::int64_t>(3, Bytes.size() - Written));
    Written += Count;
  }
  EXPECT_EQ(Out.Bytes(), Bytes);
  TClapMemoryIStream In(Bytes, 3);
  std::vector<std::uint8_t> Read(16);
  std::size_t Total = 0;
  for (std::int64_t Count; (Count = In.Record()->Read(In.Record(), Read.data() + Total, 16 - Total)) > 0;) {
    ASSERT_LE(Count, 3);
    Total += Count;
  }
  Read.resize(Total);
  EXPECT_EQ(Read, Bytes);
}

}  // namespace
