// The LV2 binding through its descriptor, as a host drives it: the output
// does not depend on the block length, port changes apply at the start of a
// block, out-of-range values are clamped and non-finite ones refused, the
// enabled port bypasses, nothing runs while a port is unconnected, a run of
// 0 frames only writes the meters, the meters refresh at a display rate, and
// no run allocates.
#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <ostream>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../LevelSweep.h"
#include "AllocationCounter.h"
#include "LV2Plugin.h"

namespace {

constexpr double kRate = 44100;
constexpr int kFrames = 8192;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using TSettings = std::vector<std::pair<std::uint32_t, float>>;

// Values away from every default, in range.
const TSettings kLeveling = {{kInputGain, 12}, {kOutputGain, -3}, {kAttack, 3}, {kRelease, 40},
                             {kRatio, 50.5f},  {kKnee, 2.5f},     {kMix, 75},   {kHpOrder, 3}};

void Apply(TLV2Plugin& Plugin, const TSettings& Settings) {
  for (const auto& [Port, Value] : Settings) Plugin.Control(Port) = Value;
}

struct TResult {
  TStereo Audio;
  std::array<float, 3> Meters;
};

using ::SameBits;
bool SameBits(const TResult& a, const TResult& b) {
  return SameBits(a.Audio, b.Audio) && std::memcmp(a.Meters.data(), b.Meters.data(), sizeof(a.Meters)) == 0;
}

// What Plugin's meter ports hold.
std::array<float, 3> Meters(const TLV2Plugin& Plugin) {
  return {Plugin.Meter(kLevelIn), Plugin.Meter(kGainReduction), Plugin.Meter(kLevelOut)};
}

// The test signal through Plugin in runs of Block frames, and the meters after it.
TResult Render(TLV2Plugin& Plugin, std::uint32_t Block = kFrames) {
  TStereo Audio = Plugin.Render(TestSignal(kFrames, kRate), Block);
  return {std::move(Audio), Meters(Plugin)};
}

// Frames Begin to End of Signal, or to its end.
TStereo Part(const TStereo& Signal, std::size_t Begin, std::size_t End) {
  End = std::min(End, Signal.Left.size());
  return {{Signal.Left.begin() + Begin, Signal.Left.begin() + End},
          {Signal.Right.begin() + Begin, Signal.Right.begin() + End}};
}

// A fresh instance with Settings renders the test signal in one block.
TResult Render(const TSettings& Settings, std::uint32_t Block = kFrames) {
  TLV2Plugin Plugin(kRate);
  Apply(Plugin, Settings);
  return Render(Plugin, Block);
}

TEST(LV2Descriptor, DescribesOnePluginAndNoExtension) {
  const LV2_Descriptor& Descriptor = PluginDescriptor();
  EXPECT_STREQ(Descriptor.URI, "urn:ombrel:leveling-amplifier");
  for (const char* Uri : {"http://lv2plug.in/ns/ext/state#interface", "http://lv2plug.in/ns/ext/options#interface",
                          "http://ardour.org/lv2/midnam#interface", ""})
    EXPECT_EQ(Descriptor.extension_data(Uri), nullptr) << Uri;
}

TEST(LV2Binding, OutputDoesNotDependOnTheBlockLength) {
  const TResult Whole = Render(kLeveling);
  EXPECT_FALSE(SameBits(Whole.Audio, Render({}).Audio)) << "the settings changed nothing";
  // The meters are the same too where every run is at least 10 ms long and so refreshes them.
  for (const auto& [Block, MetersToo] : {std::pair{1u, false}, {7u, false}, {64u, false}, {4096u, true}}) {
    const TResult Blocks = Render(kLeveling, Block);
    EXPECT_TRUE(MetersToo ? SameBits(Blocks, Whole) : SameBits(Blocks.Audio, Whole.Audio)) << "blocks of " << Block;
  }
  TLV2Plugin Plugin(kRate);
  Apply(Plugin, kLeveling);
  EXPECT_TRUE(SameBits(Plugin.Render(TestSignal(kFrames, kRate), 512, true), Whole.Audio)) << "in place";
}

// Renders the test signal with the defaults up to Frame, then with kLeveling, in blocks of Block.
TStereo RenderChangedAt(std::size_t Frame, std::uint32_t Block) {
  const TStereo Signal = TestSignal(kFrames, kRate);
  TLV2Plugin Plugin(kRate);
  TStereo Out = Plugin.Render(Part(Signal, 0, Frame), Block);
  Apply(Plugin, kLeveling);
  const TStereo Rest = Plugin.Render(Part(Signal, Frame, kFrames), Block);
  Out.Left.insert(Out.Left.end(), Rest.Left.begin(), Rest.Left.end());
  Out.Right.insert(Out.Right.end(), Rest.Right.begin(), Rest.Right.end());
  return Out;
}

TEST(LV2Binding, ChangedPortsApplyAtTheStartOfTheNextBlock) {
  const TStereo Changed = RenderChangedAt(2048, 512);
  EXPECT_TRUE(SameBits(RenderChangedAt(2048, 256), Changed));
  EXPECT_TRUE(SameBits(RenderChangedAt(2048, 2048), Changed));
  const TStereo Defaults = Render({}).Audio, Later = RenderChangedAt(2560, 512);
  EXPECT_TRUE(SameBits(std::vector<float>(Changed.Left.begin(), Changed.Left.begin() + 2048),
                       std::vector<float>(Defaults.Left.begin(), Defaults.Left.begin() + 2048)));
  EXPECT_NE(Changed.Left[2048], Defaults.Left[2048]) << "the change reached the first frame after it";
  EXPECT_NE(Later.Left[2048], Changed.Left[2048]);
}

struct TClampCase {
  std::uint32_t Port;
  float Outside, Limit;
};
void PrintTo(const TClampCase& c, std::ostream* Out) { *Out << "port " << c.Port << " at " << c.Outside; }

class LV2Clamping : public ::testing::TestWithParam<TClampCase> {};

TEST_P(LV2Clamping, OutOfRangeValueActsAsTheLimit) {
  const TClampCase& c = GetParam();
  const TResult AtLimit = Render({{c.Port, c.Limit}});
  EXPECT_FALSE(SameBits(AtLimit, Render({}))) << "the limit is the default";
  EXPECT_TRUE(SameBits(Render({{c.Port, c.Outside}}), AtLimit));
}

INSTANTIATE_TEST_SUITE_P(Ports, LV2Clamping,
                         ::testing::Values(TClampCase{kInputGain, 100, 24}, TClampCase{kInputGain, -1e9f, -24},
                                           TClampCase{kOutputGain, -50, -24}, TClampCase{kAttack, 0, 0.2f},
                                           TClampCase{kAttack, 1e9f, 20}, TClampCase{kRelease, 1e6f, 500},
                                           TClampCase{kRelease, -3, 10}, TClampCase{kRatio, 1000, 100},
                                           TClampCase{kRatio, -5, 1}, TClampCase{kKnee, 11, 10},
                                           TClampCase{kKnee, -1, 0}, TClampCase{kMix, -10, 0},
                                           TClampCase{kMeterSpeed, 0.001f, 1}, TClampCase{kHpFrequency, 0.01f, 1},
                                           TClampCase{kHpFrequency, 1e5f, 20}, TClampCase{kHpOrder, 9, 4}));

struct TRefusalCase {
  std::uint32_t Port;
  float Value;  // set first; a non-finite value follows
};
void PrintTo(const TRefusalCase& c, std::ostream* Out) { *Out << "port " << c.Port << " at " << c.Value; }

class LV2Refusal : public ::testing::TestWithParam<std::tuple<TRefusalCase, float>> {};

TEST_P(LV2Refusal, NonFiniteValueLeavesTheParameterAsItWas) {
  const auto& [c, NonFinite] = GetParam();
  const TStereo Signal = TestSignal(kFrames, kRate);
  TLV2Plugin Kept(kRate), Refused(kRate);
  for (TLV2Plugin* Plugin : {&Kept, &Refused}) {
    Plugin->Control(c.Port) = c.Value;
    Plugin->Render(Signal, kFrames);
  }
  Refused.Control(c.Port) = NonFinite;
  EXPECT_TRUE(SameBits(Refused.Render(Signal, kFrames), Kept.Render(Signal, kFrames)));
}

TEST(LV2Refusal, NonFiniteValueFromTheStartKeepsTheDefault) {
  TSettings AllNaN;
  for (std::uint32_t Port = 0; Port < kControlCount; ++Port) AllNaN.push_back({Port, kNaN});
  EXPECT_TRUE(SameBits(Render(AllNaN), Render({})));
}

INSTANTIATE_TEST_SUITE_P(Ports, LV2Refusal,
                         ::testing::Combine(::testing::Values(TRefusalCase{kInputGain, 12}, TRefusalCase{kRatio, 50},
                                                              TRefusalCase{kEnabled, 0}, TRefusalCase{kHpOrder, 4},
                                                              TRefusalCase{kAttack, 0.2f}),
                                            ::testing::Values(kNaN, kInf, -kInf)));

// lv2:enabled: above zero the plug-in processes; zero and below it is bypassed.
TEST(LV2Binding, EnabledPortIsTheBypass) {
  const TStereo Signal = TestSignal(kFrames, kRate);
  for (const auto& [Value, Bypassed] :
       {std::pair{0.0f, true}, {-1.0f, true}, {0.25f, false}, {1.0f, false}, {7.0f, false}}) {
    TLV2Plugin Plugin(kRate);
    Plugin.Control(kEnabled) = Value;
    EXPECT_EQ(SameBits(Plugin.Render(Signal, 512), Signal), Bypassed) << "enabled = " << Value;
  }
}

// lv2core: activate after deactivate starts over. A high-pass at 1 Hz of order
// 4 remembers a loud start for seconds; the followers and the detector for less.
TEST(LV2Binding, ActivationAfterDeactivationRendersAsANewInstance) {
  const TSettings Settings = {{kHpFrequency, 1}, {kHpOrder, 4}, {kInputGain, 12}, {kMeterSpeed, 1000}};
  TLV2Plugin Used(kRate);
  Apply(Used, Settings);
  const TResult First = Render(Used, 512);
  Used.Deactivate();
  Used.Activate();
  Used.SetMeters(kNaN);
  Used.Run(0);
  TLV2Plugin Fresh(kRate);
  Apply(Fresh, Settings);
  Fresh.Run(0);
  for (std::uint32_t Meter = kLevelIn; Meter <= kLevelOut; ++Meter)
    EXPECT_EQ(Used.Meter(Meter), Fresh.Meter(Meter)) << "meter port " << Meter << " before the first block";
  EXPECT_TRUE(SameBits(Render(Used, 512), First));
}

// The largest step from one sample to the next in [Begin, End).
float LargestStep(const std::vector<float>& Samples, std::size_t Begin, std::size_t End) {
  float Largest = 0;
  for (std::size_t i = std::max<std::size_t>(Begin, 1); i < End; ++i)
    Largest = std::max(Largest, std::fabs(Samples[i] - Samples[i - 1]));
  return Largest;
}

// lv2core: switching lv2:enabled is click-free. A 0.7 sine on both channels,
// switched off and on again at a block's start: no step from one sample to the
// next after a switch is larger than twice the largest step in the part before it.
TEST(LV2Binding, SwitchingEnabledLeavesNoStep) {
  constexpr std::uint32_t kBlock = 500, kPart = 8 * kBlock;
  std::vector<float> Sine;
  for (std::uint32_t i = 0; i < 3 * kPart; ++i)
    Sine.push_back(static_cast<float>(0.7 * std::sin(2 * std::numbers::pi * 440 * i / kRate)));
  TLV2Plugin Plugin(kRate);
  std::vector<float> Out;
  for (std::uint32_t Part = 0; Part < 3; ++Part) {
    Plugin.Control(kEnabled) = Part == 1 ? 0.0f : 1.0f;
    const std::vector<float> In(Sine.begin() + Part * kPart, Sine.begin() + (Part + 1) * kPart);
    const TStereo Rendered = Plugin.Render({In, In}, kBlock);
    EXPECT_TRUE(SameBits(Rendered.Left, Rendered.Right));
    Out.insert(Out.end(), Rendered.Left.begin(), Rendered.Left.end());
  }
  for (std::size_t Switch : {kPart, 2 * kPart}) {
    const float Before = LargestStep(Out, Switch - kPart + 1, Switch), After = LargestStep(Out, Switch, Switch + kPart);
    EXPECT_LE(After, 2 * Before) << "switched at frame " << Switch;
  }
  const std::vector<float> Bypassed(Out.begin() + 2 * kPart - kBlock, Out.begin() + 2 * kPart);
  EXPECT_TRUE(SameBits(Bypassed, std::vector<float>(Sine.begin() + 2 * kPart - kBlock, Sine.begin() + 2 * kPart)))
      << "settled on the input";
}

TEST(LV2Binding, UnconnectedPortMeansNothingIsProcessed) {
  constexpr float kUntouched = 12345.0f;
  for (std::uint32_t Port = 0; Port < kPortCount; ++Port) {
    TLV2Plugin Plugin(kRate);
    Plugin.Control(kInputGain) = 12;
    Plugin.Connect(Port, false);
    Plugin.SetMeters(kUntouched);
    const TStereo Out = Plugin.RunFilled(64, kUntouched);
    EXPECT_TRUE(std::all_of(Out.Left.begin(), Out.Left.end(), [](float x) { return x == kUntouched; }) &&
                std::all_of(Out.Right.begin(), Out.Right.end(), [](float x) { return x == kUntouched; }))
        << "port " << Port << " unconnected, audio written";
    for (std::uint32_t Meter = kLevelIn; Meter <= kLevelOut; ++Meter) {
      if (Meter != Port) {
        EXPECT_EQ(Plugin.Meter(Meter), kUntouched) << "port " << Port << " unconnected";
      }
    }
    Plugin.Connect(Port);
    EXPECT_NE(Plugin.RunFilled(64, 0.5f).Left[63], 0.5f) << "port " << Port << " connected again";
  }
}

// A port connected twice, or disconnected twice, is one port connected or not.
TEST(LV2Binding, ConnectingAPortAgainChangesNothing) {
  constexpr float kUntouched = 12345.0f;
  for (std::uint32_t Port : {kEnabled, kInR, kOutL, kLevelOut}) {
    TLV2Plugin Plugin(kRate);
    Plugin.Control(kInputGain) = 12;
    Plugin.Connect(Port);
    Plugin.Connect(Port, false);
    EXPECT_EQ(Plugin.RunFilled(64, kUntouched).Right[63], kUntouched) << "port " << Port << " disconnected";
    Plugin.Connect(Port, false);
    Plugin.Connect(Port);
    EXPECT_NE(Plugin.RunFilled(64, 0.5f).Right[63], 0.5f) << "port " << Port << " connected again";
  }
}

// lv2core: a plug-in writes its output ports in every run, also where the value is the last run's.
TEST(LV2Binding, EveryRunWritesTheMeters) {
  TLV2Plugin Plugin(kRate);
  Plugin.RunFilled(0, 0.0f);
  const std::array<float, 3> Read = Meters(Plugin);
  Plugin.SetMeters(kNaN);
  Plugin.RunFilled(0, 0.0f);
  for (std::uint32_t Meter = kLevelIn; Meter <= kLevelOut; ++Meter)
    EXPECT_EQ(Plugin.Meter(Meter), Read[Meter - kLevelIn]) << "meter port " << Meter;
}

TEST(LV2Binding, RunOfZeroFramesWritesOnlyTheMeters) {
  constexpr float kUntouched = 12345.0f;
  TLV2Plugin Plugin(kRate);
  Plugin.SetMeters(kUntouched);
  const TStereo Out = Plugin.RunFilled(0, kUntouched, 64);
  EXPECT_TRUE(std::all_of(Out.Left.begin(), Out.Left.end(), [](float x) { return x == kUntouched; }) &&
              std::all_of(Out.Right.begin(), Out.Right.end(), [](float x) { return x == kUntouched; }));
  EXPECT_FLOAT_EQ(Plugin.Meter(kLevelIn), -120.0f) << "silence reads as the meter's minimum";
  EXPECT_LE(Plugin.Meter(kGainReduction), 0.0f);
}

TEST(LV2Binding, MetersReadTheModulesLevelsInDecibels) {
  TLV2Plugin Plugin(kRate);
  Plugin.SetMeters(kNaN);
  Plugin.RunFilled(0, 0.0f);
  EXPECT_EQ(Plugin.Meter(kLevelIn), -120.0f);
  EXPECT_EQ(Plugin.Meter(kLevelOut), -120.0f);
  // 0.5 on both channels: the input sum is 1, 0 dB, held by the follower.
  Plugin.RunFilled(4096, 0.5f);
  EXPECT_NEAR(Plugin.Meter(kLevelIn), 0.0, 0.01);
  // The loud third of the test signal, 24 dB hotter into the amplifier.
  Plugin.Control(kInputGain) = 24;
  Plugin.Render(TestSignal(3 * 2048, kRate), 2048);
  EXPECT_LT(Plugin.Meter(kGainReduction), -10.0f);
  EXPECT_GT(Plugin.Meter(kLevelOut), -120.0f);
  EXPECT_LE(Plugin.Meter(kLevelOut), 24.0f);
}

// The meter ports are for the eye: in runs of 64 frames at 44.1 kHz their readings change at most once in 441
// frames (10 ms), each time to what a new instance reads after the same audio in one run, and a loud start after
// silence shows within one such period of runs.
TEST(LV2Binding, MetersRefreshAtADisplayRate) {
  constexpr std::size_t kBlock = 64, kPeriod = 441, kSilence = 29 * kBlock + 4;  // just after a refresh
  const TStereo Loud = TestSignal(kFrames, kRate);
  TStereo Signal{std::vector<float>(kSilence), std::vector<float>(kSilence)};
  Signal.Left.insert(Signal.Left.end(), Loud.Left.begin(), Loud.Left.end());
  Signal.Right.insert(Signal.Right.end(), Loud.Right.begin(), Loud.Right.end());
  TLV2Plugin Plugin(kRate);
  std::array<float, 3> Shown = Meters(Plugin);
  std::size_t Refreshed = 0, Heard = 0;
  for (std::size_t Done = 0; Done < Signal.Left.size();) {
    Plugin.Render(Part(Signal, Done, Done + kBlock), kBlock);
    Done = std::min(Done + kBlock, Signal.Left.size());
    if (Meters(Plugin) == Shown) continue;
    Shown = Meters(Plugin);
    if (Refreshed > 0) {
      EXPECT_GE(Done - Refreshed, kPeriod) << "refreshed at frame " << Done;
    }
    Refreshed = Done;
    TLV2Plugin New(kRate);
    New.Render(Part(Signal, 0, Done), static_cast<std::uint32_t>(Done));
    EXPECT_EQ(Shown, Meters(New)) << "refreshed at frame " << Done;
    if (Heard == 0 && Shown[0] > -120.0f) Heard = Done;
  }
  EXPECT_GT(Heard, kSilence) << "the loud start shown";
  EXPECT_LE(Heard, kSilence + kPeriod + kBlock) << "the loud start shown";
}

// The same sweep on both channels, at 1:1 and at the largest ratio, in runs of 512.
TEST(LV2Binding, EveryLevelFromMinus120To120dBFSLeavesWithItsSign) {
  for (float Ratio : {1.0f, 100.0f}) {
    TLV2Plugin Plugin(kRate);
    Plugin.Control(kRatio) = Ratio;
    const std::vector<float> In = LevelSweep::Signal<float>();
    const TStereo Out = Plugin.Render({In, In}, 512);
    EXPECT_EQ(LevelSweep::Fault(Out.Left), "") << "ratio " << Ratio;
    EXPECT_EQ(LevelSweep::Fault(Out.Right), "") << "ratio " << Ratio;
  }
}

// A mix beyond the 32-bit range leaves as the largest finite float, with its sign.
TEST(LV2Binding, TheLargestInputsLeaveAsTheLargestFiniteOutputs) {
  constexpr float Largest = std::numeric_limits<float>::max();
  TLV2Plugin Plugin(kRate);
  Apply(Plugin, {{kInputGain, 24}, {kOutputGain, 24}, {kRatio, 1}});
  for (float Level : {Largest, -Largest}) {
    const TStereo Out = Plugin.RunFilled(64, Level);
    EXPECT_TRUE(SameBits(Out.Left, std::vector<float>(64, Level))) << Level << " gave " << Out.Left[0];
    EXPECT_TRUE(SameBits(Out.Right, std::vector<float>(64, Level))) << Level << " gave " << Out.Right[0];
  }
}

// A URID map and the buf-size options, as hosts pass them.
class TBlockOptions {
 public:
  TBlockOptions(const char* Key, std::int32_t Length, const char* Type = LV2_ATOM__Int) : FLength(Length) {
    FOptions[0] = {LV2_OPTIONS_INSTANCE, 0, Map(Key), sizeof(FLength), Map(Type), &FLength};
    FFeatures[0] = &FMapFeature;
    FFeatures[1] = &FOptionsFeature;
  }
  TBlockOptions(const TBlockOptions&) = delete;  // the features point into the object
  TBlockOptions& operator=(const TBlockOptions&) = delete;
  const LV2_Feature* const* Features() const { return FFeatures; }

 private:
  LV2_URID Map(const char* Uri) {
    const auto Found = std::find(FUris.begin(), FUris.end(), Uri);
    if (Found != FUris.end()) return static_cast<LV2_URID>(Found - FUris.begin() + 1);
    FUris.push_back(Uri);
    return static_cast<LV2_URID>(FUris.size());
  }
  static LV2_URID MapEntry(LV2_URID_Map_Handle Handle, const char* Uri) {
    return static_cast<TBlockOptions*>(Handle)->Map(Uri);
  }

  std::vector<std::string> FUris;
  std::int32_t FLength;
  LV2_URID_Map FMap{this, &MapEntry};
  LV2_Options_Option FOptions[2]{};
  LV2_Feature FMapFeature{LV2_URID__map, &FMap}, FOptionsFeature{LV2_OPTIONS__options, FOptions};
  const LV2_Feature* FFeatures[3]{};
};

TEST(LV2Binding, RunsAllocateNothingWhateverTheHostAnnounced) {
  const TBlockOptions Announced[] = {{LV2_BUF_SIZE__maxBlockLength, 256},
                                     {LV2_BUF_SIZE__nominalBlockLength, 64},
                                     {LV2_BUF_SIZE__maxBlockLength, 0},
                                     {LV2_BUF_SIZE__maxBlockLength, 512, LV2_ATOM__Float}};
  for (const TBlockOptions& Options : Announced) {
    std::size_t Created;
    std::optional<TLV2Plugin> Plugin;
    {
      TAllocationCount Count;
      Plugin.emplace(kRate, Options.Features());
      Created = Count.Count();
    }
    ASSERT_TRUE(Plugin->Valid());
    EXPECT_GT(Created, 0u) << "the counter does not see the library's allocations";
    for (std::uint32_t Block : {1u, 64u, 8192u}) {
      Plugin->RunFilled(0, 0.5f);  // a loud input in the buffers the counted runs process
      for (std::uint32_t Port = 0; Port < kControlCount; ++Port) Plugin->Control(Port) += Port % 2 ? 0.5f : -0.5f;
      Plugin->Control(kEnabled) = Block == 64 ? 0.0f : 1.0f;
      TAllocationCount Count;
      for (std::uint32_t Done = 0; Done + Block <= static_cast<std::uint32_t>(kFrames); Done += Block)
        Plugin->Run(Block);
      Plugin->Run(0);
      EXPECT_EQ(Count.Count(), 0u) << "runs of " << Block << " frames allocated";
    }
  }
}

TEST(LV2Binding, AnnouncedBlockLengthChangesNoOutput) {
  const TResult Plain = Render(kLeveling);
  const TBlockOptions Options(LV2_BUF_SIZE__maxBlockLength, 128);
  TLV2Plugin Plugin(kRate, Options.Features());
  Apply(Plugin, kLeveling);
  EXPECT_TRUE(SameBits(Plugin.Render(TestSignal(kFrames, kRate), 4096), Plain.Audio));
}

}  // namespace
