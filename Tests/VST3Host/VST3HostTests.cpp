// Our VST 3 declarations from the host's side, against Debian's ZamCompX2: the
// bundle loaded with dlopen, the factory enumerated, an instance initialised
// with our host objects, its parameters listed, blocks processed with parameter
// changes at sample offsets, its state saved and loaded, and the instance torn
// down with every reference given back.
#include "Utf16.h"
#include "VST3Plugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <stdexcept>

using namespace Vst3;

namespace {

// A stereo compressor with a sidechain input (a second, mono input bus), built with DPF.
const std::string kZamCompX2 = "/usr/lib/vst3/ZamCompX2.vst3";

// ZamCompX2's parameter ids.
constexpr TParamID kThreshold = 7, kMakeup = 8;

constexpr TSampleRate kSampleRate = 48000;
constexpr TInt32 kBlock = 512;

// A block of a 440 Hz sine on the left and 220 Hz on the right at -6 dBFS, starting at frame First.
template <class TSample>
TStereo<TSample> TestSignal(int First = 0) {
  TStereo<TSample> Signal;
  for (int i = First; i < First + kBlock; ++i) {
    const double Phase = 2 * std::numbers::pi * i / kSampleRate;
    Signal.Left.push_back(static_cast<TSample>(0.5 * std::sin(440 * Phase)));
    Signal.Right.push_back(static_cast<TSample>(0.5 * std::sin(220 * Phase)));
  }
  return Signal;
}

template <class TSample>
double Rms(const TStereo<TSample>& Block) {
  double Sum = 0;
  for (const auto* Channel : {&Block.Left, &Block.Right})
    for (TSample Sample : *Channel) Sum += static_cast<double>(Sample) * Sample;
  return std::sqrt(Sum / (2.0 * kBlock));
}

template <class TSample>
bool AllFinite(const TStereo<TSample>& Block) {
  auto Finite = [](TSample Sample) { return std::isfinite(Sample); };
  return std::all_of(Block.Left.begin(), Block.Left.end(), Finite) &&
         std::all_of(Block.Right.begin(), Block.Right.end(), Finite);
}

class ZamCompX2 : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kZamCompX2)) GTEST_SKIP() << "peer plug-in not installed: " << kZamCompX2;
    FModule = std::make_unique<TVST3Module>(kZamCompX2);
  }

  IPluginFactory& Factory() { return FModule->Factory(); }

  // The factory's class of the audio module.
  TClassInfo AudioModuleClass() {
    for (TInt32 i = 0; i < Factory().CountClasses(); ++i) {
      TClassInfo Info{};
      if (Factory().GetClassInfo1(i, &Info) == kResultOk && std::string(Info.Category) == kVstAudioEffectClass)
        return Info;
    }
    throw std::runtime_error("no audio module class");
  }

  std::unique_ptr<TVST3Plugin> Create() {
    return std::make_unique<TVST3Plugin>(*FModule, AudioModuleClass().Cid, FHost);
  }

  // A started instance, processing 32-bit blocks.
  std::unique_ptr<TVST3Plugin> Started() {
    auto Plugin = Create();
    Plugin->Start(kSampleRate, kBlock, sssSample32);
    return Plugin;
  }

  THostContext FHost;  // outlives the module and every instance
  std::unique_ptr<TVST3Module> FModule;
};

template <class TInterface>
TInterface* Query(FUnknown& Object) {
  void* Found = nullptr;
  return Object.QueryInterface(TInterface::Iid.Bytes, &Found) == kResultOk ? static_cast<TInterface*>(Found) : nullptr;
}

}  // namespace

TEST_F(ZamCompX2, FactoryNamesThePlugInAndItsVendor) {
  TFactoryInfo Factory{};
  ASSERT_EQ(this->Factory().GetFactoryInfo(&Factory), kResultOk);
  EXPECT_STREQ(Factory.Vendor, "Damien Zammit");
  EXPECT_TRUE(Factory.Flags & TFactoryInfo::ffUnicode);

  const TClassInfo Module = AudioModuleClass();
  EXPECT_STREQ(Module.Name, "ZamCompX2");
  EXPECT_EQ(Module.Cardinality, kManyInstances);

  auto* Factory3 = Query<IPluginFactory3>(this->Factory());
  ASSERT_NE(Factory3, nullptr);
  bool FoundController = false;
  for (TInt32 i = 0; i < Factory3->CountClasses(); ++i) {
    TClassInfo2 Info{};
    TClassInfoW Wide{};
    ASSERT_EQ(Factory3->GetClassInfo2(i, &Info), kResultOk);
    ASSERT_EQ(Factory3->GetClassInfoUnicode(i, &Wide), kResultOk);
    EXPECT_STREQ(Info.Name, "ZamCompX2");
    EXPECT_STREQ(Info.Vendor, "Damien Zammit");
    EXPECT_STREQ(Info.SubCategories, "Fx|Dynamics|Stereo");
    EXPECT_EQ(Utf8(Wide.Name), "ZamCompX2");
    EXPECT_EQ(Utf8(Wide.Vendor), "Damien Zammit");
    EXPECT_EQ(std::memcmp(Info.Cid, Wide.Cid, sizeof(TUID)), 0);
    FoundController |= std::string(Info.Category) == kVstComponentControllerClass;
  }
  EXPECT_TRUE(FoundController);
  Factory3->Release();
}

TEST_F(ZamCompX2, ParametersAreListedWithIdsNamesRangesAndFlags) {
  constexpr TInt32 kHidden = TParameterInfo::pfIsReadOnly | TParameterInfo::pfIsHidden;
  constexpr TInt32 kProgram = TParameterInfo::pfCanAutomate | TParameterInfo::pfIsList | TParameterInfo::pfIsHidden |
                              TParameterInfo::pfIsProgramChange;
  constexpr TInt32 kAutomate = TParameterInfo::pfCanAutomate, kOutput = TParameterInfo::pfIsReadOnly;
  struct TExpected {
    TParamID Id;
    const char *Title, *Units;
    TInt32 StepCount;
    double Min, Max;
    TInt32 Flags;
  };
  const TExpected kTable[] = {
      {0, "Buffer Size", "frames", 32767, 0, 32768, kHidden},
      {1, "Sample Rate", "frames", 0, 0, 384000, kHidden},
      {2, "Current Program", "", 2, 0, 2, kProgram},
      {3, "Attack", "ms", 0, 0.1, 100, kAutomate},
      {4, "Release", "ms", 0, 1, 500, kAutomate},
      {5, "Knee", "dB", 0, 0, 8, kAutomate},
      {6, "Ratio", " ", 0, 1, 20, kAutomate},
      {kThreshold, "Threshold", "dB", 0, -80, 0, kAutomate},
      {kMakeup, "Makeup", "dB", 0, 0, 30, kAutomate},
      {9, "Slew", " ", 0, 1, 150, kAutomate},
      {10, "Stereo Detection", " ", 1, 0, 1, kAutomate},
      {11, "Sidechain", " ", 1, 0, 1, kAutomate},
      {12, "Gain Reduction", "dB", 0, 0, 20, kOutput},
      {13, "Output Level", "dB", 0, -45, 20, kOutput},
  };
  const std::vector<TParameter> Parameters = Create()->Parameters();
  ASSERT_EQ(Parameters.size(), std::size(kTable));
  for (std::size_t i = 0; i < Parameters.size(); ++i) {
    const TParameter& Got = Parameters[i];
    const TExpected& Want = kTable[i];
    SCOPED_TRACE(Want.Title);
    EXPECT_EQ(Got.Id, Want.Id);
    EXPECT_EQ(Got.Title, Want.Title);
    EXPECT_EQ(Got.Units, Want.Units);
    EXPECT_EQ(Got.StepCount, Want.StepCount);
    EXPECT_NEAR(Got.Min, Want.Min, 1e-6 * std::max(1.0, std::abs(Want.Min)));
    EXPECT_NEAR(Got.Max, Want.Max, 1e-6 * std::max(1.0, std::abs(Want.Max)));
    EXPECT_EQ(Got.Flags, Want.Flags);
    EXPECT_TRUE(Got.Default >= 0 && Got.Default <= 1);
  }
}

// Both sample sizes (in bits) where the plug-in has them: blocks of the test
// signal come out finite and audible, and a threshold of -40 dB set at the start
// takes the level down.
class ZamCompX2Processing : public ZamCompX2, public testing::WithParamInterface<int> {
 protected:
  template <class TSample>
  void ProcessBlocks(TInt32 SymbolicSampleSize) {
    auto Plugin = Create();
    if (!Plugin->CanProcess(SymbolicSampleSize)) GTEST_SKIP() << "ZamCompX2 does not process this sample size";
    Plugin->Start(kSampleRate, kBlock, SymbolicSampleSize);
    TParameterChanges Changes;
    Changes.Add(kThreshold, 0, 0.5);
    TStereo<TSample> Out = Plugin->Process(TestSignal<TSample>(), &Changes);
    for (int Block = 1; Block < 8; ++Block) {
      ASSERT_TRUE(AllFinite(Out));
      ASSERT_GT(Rms(Out), 0.01);
      Out = Plugin->Process(TestSignal<TSample>(Block * kBlock));
    }
    EXPECT_LT(Rms(Out), 0.5 * Rms(TestSignal<TSample>()));
  }
};

TEST_P(ZamCompX2Processing, StereoBlocks) {
  if (GetParam() == 32)
    ProcessBlocks<TSample32>(sssSample32);
  else
    ProcessBlocks<TSample64>(sssSample64);
}

INSTANTIATE_TEST_SUITE_P(SampleSizes, ZamCompX2Processing, testing::Values(32, 64),
                         [](const auto& Info) { return std::to_string(Info.param); });

// A change of "Makeup" to +30 dB at the middle of a block, against an instance
// without it: the frames before the change are the same, and the output from
// there on is louder, within the block or, by a plug-in that applies changes per
// block, in the next.
TEST_F(ZamCompX2, ParameterChangeAtASampleOffsetChangesTheOutputFromThere) {
  constexpr TInt32 kOffset = kBlock / 2;
  auto Reference = Started(), Changed = Started();
  TParameterChanges Changes;
  Changes.Add(kMakeup, kOffset, 1.0);
  const TStereo<float> ReferenceBlocks[2] = {Reference->Process(TestSignal<float>()),
                                             Reference->Process(TestSignal<float>(kBlock))};
  const TStereo<float> ChangedBlocks[2] = {Changed->Process(TestSignal<float>(), &Changes),
                                           Changed->Process(TestSignal<float>(kBlock))};
  for (int i = 0; i < kOffset; ++i) {
    ASSERT_EQ(ChangedBlocks[0].Left[i], ReferenceBlocks[0].Left[i]) << "frame " << i;
    ASSERT_EQ(ChangedBlocks[0].Right[i], ReferenceBlocks[0].Right[i]) << "frame " << i;
  }
  EXPECT_GT(Rms(ChangedBlocks[1]), 10 * Rms(ReferenceBlocks[1]));
  // The change came from the host: the plug-in must not hand it back as an edit of its own.
  EXPECT_TRUE(FHost.Handler.Edits().empty());
}

// The component's state after a change differs from the default one, loads
// into a new instance (and its controller), and that instance saves it again
// byte for byte; so does the controller's own state where it keeps one.
TEST_F(ZamCompX2, StateSavedLoadsBackAndSavesTheSame) {
  auto First = Started();
  const std::vector<char> Default = First->ComponentState();
  TParameterChanges Changes;
  Changes.Add(kMakeup, 0, 1.0);
  First->Process(TestSignal<float>(), &Changes);
  First->Process(TestSignal<float>(kBlock));
  const std::vector<char> Saved = First->ComponentState();
  ASSERT_NE(Saved, Default);

  auto Second = Create();
  ASSERT_EQ(Second->ComponentState(), Default);
  Second->LoadComponentState(Saved);
  EXPECT_EQ(Second->ComponentState(), Saved);
  EXPECT_DOUBLE_EQ(Second->ParamNormalized(kMakeup), 1.0);

  if (const auto ControllerState = First->ControllerState()) {
    Second->LoadControllerState(*ControllerState);
    EXPECT_EQ(Second->ControllerState(), ControllerState);
  }
}

// After blocks with changes, the instance gives back every reference to our
// host objects, and its component and controller are released to nothing.
TEST_F(ZamCompX2, TeardownReleasesEverything) {
  auto Plugin = Started();
  ASSERT_TRUE(Plugin->HasSeparateController());
  EXPECT_GT(FHost.References(), 0u);
  TParameterChanges Changes;
  Changes.Add(kMakeup, kBlock / 2, 0.5);
  Plugin->Process(TestSignal<float>(), &Changes);
  EXPECT_EQ(Changes.AllReferences(), 0u);

  const TTeardown Counts = Plugin->Close();
  EXPECT_EQ(Counts.Component, 0u);
  EXPECT_EQ(Counts.Controller, 0u);
  EXPECT_EQ(FHost.References(), 0u);
}
