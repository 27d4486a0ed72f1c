// Processing dispatch: effective events per mode, binding, the accumulating
// path, block mode, channel counts, latency and the processing-component queue.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <numeric>

#include "ModuleFixture.h"
#include "VST/VSTError.h"

namespace {

// A process handler that doubles its inputs and records what it was given.
struct TRecorder {
  TRecorder(std::string AName, std::vector<std::string>* ALog) : Name(std::move(AName)), Log(ALog) {}

  std::string Name;
  std::vector<std::string>* Log = nullptr;
  std::vector<std::vector<double>> Blocks;  // channel 0 of each call's input
  std::vector<std::uint32_t> Frames;

  template <typename T>
  void Process(const T* const* Inputs, T* const* Outputs, std::uint32_t SampleFrames) {
    if (Log) Log->push_back(Name);
    Blocks.emplace_back(Inputs[0], Inputs[0] + SampleFrames);
    Frames.push_back(SampleFrames);
    for (int c = 0; c < 2; ++c)
      for (std::uint32_t k = 0; k < SampleFrames; ++k) Outputs[c][k] = Inputs[c][k] * T(2);
  }
  // Another handler, as a plug-in's bypass handler is.
  template <typename T>
  void Bypass(const T* const* Inputs, T* const* Outputs, std::uint32_t SampleFrames) {
    if (Log) Log->push_back(Name + ".bypass");
    for (int c = 0; c < 2; ++c) std::copy_n(Inputs[c], SampleFrames, Outputs[c]);
  }
};

template <typename T>
TProcessAudioEvent<T> Handler(TRecorder& Recorder) {
  return TProcessAudioEvent<T>::template Bind<&TRecorder::Process<T>>(&Recorder);
}

// Three channels each way: input channel c holds c + 1, outputs start at -7.
template <typename T>
struct TThreeChannels {
  explicit TThreeChannels(int Frames) {
    for (int c = 0; c < 3; ++c) {
      In[c].assign(static_cast<size_t>(Frames), T(c + 1));
      Out[c].assign(static_cast<size_t>(Frames), T(-7));
      InPtr[c] = In[c].data();
      OutPtr[c] = Out[c].data();
    }
  }
  std::vector<T> In[3], Out[3];
  T* InPtr[3];
  T* OutPtr[3];
};

class ProcessingTests : public ModuleFixture {
 public:
  void SetUp() override {
    ModuleFixture::SetUp();
    Effect.Open();
    TTestModule::Log.clear();
  }
  void BindAll(TRecorder& Recorder) {
    Module().SetOnProcess(Handler<float>(Recorder));
    Module().SetOnProcess32Replacing(Handler<float>(Recorder));
    Module().SetOnProcess64Replacing(Handler<double>(Recorder));
  }
  void BindBypass(TRecorder& Recorder) {
    Module().SetOnProcess(TProcessAudio32Event::Bind<&TRecorder::Bypass<float>>(&Recorder));
    Module().SetOnProcess32Replacing(TProcessAudio32Event::Bind<&TRecorder::Bypass<float>>(&Recorder));
    Module().SetOnProcess64Replacing(TProcessAudio64Event::Bind<&TRecorder::Bypass<double>>(&Recorder));
  }
  std::vector<std::string> Log;
};

TEST_F(ProcessingTests, UnboundReplacingEventsLeaveTheOutputsUntouched) {
  Module().SetOnProcess32Replacing({});
  Module().SetOnProcess64Replacing({});
  TStereoBuffers<float> Floats(8);
  TStereoBuffers<double> Doubles(8);
  Effect.Process(Floats.InPtr, Floats.OutPtr, 8);
  Effect.Process(Doubles.InPtr, Doubles.OutPtr, 8);
  EXPECT_EQ(Floats.Out[1][7], -7.0f);
  EXPECT_EQ(Doubles.Out[0][0], -7.0);
}

TEST_F(ProcessingTests, EachCallRunsTheEventBoundWhenItStarts) {
  TRecorder Recorder{"plugin", &Log};
  TStereoBuffers<float> Floats(4);
  TStereoBuffers<double> Doubles(4);
  auto CallEachKind = [&] {
    Effect.ProcessAccumulating(Floats.InPtr, Floats.OutPtr, 4);
    Effect.Process(Floats.InPtr, Floats.OutPtr, 4);
    Effect.Process(Doubles.InPtr, Doubles.OutPtr, 4);
  };
  BindAll(Recorder);
  CallEachKind();
  BindBypass(Recorder);
  CallEachKind();
  BindAll(Recorder);
  CallEachKind();
  EXPECT_EQ(Log, (std::vector<std::string>{"plugin", "plugin", "plugin", "plugin.bypass", "plugin.bypass",
                                           "plugin.bypass", "plugin", "plugin", "plugin"}));
  EXPECT_EQ(Floats.Out[0][0], 1.0f);
}

TEST_F(ProcessingTests, BindingTheSameCodeAgainKeepsTheFirstBinding) {
  TRecorder First{"first", &Log}, Second{"second", &Log};
  BindAll(First);
  BindAll(Second);  // same method, another object
  EXPECT_EQ(Module().OnProcess32Replacing().Object(), &First);
  TStereoBuffers<float> Floats(4);
  TStereoBuffers<double> Doubles(4);
  Effect.ProcessAccumulating(Floats.InPtr, Floats.OutPtr, 4);
  Effect.Process(Floats.InPtr, Floats.OutPtr, 4);
  Effect.Process(Doubles.InPtr, Doubles.OutPtr, 4);
  EXPECT_EQ(Log, (std::vector<std::string>{"first", "first", "first"}));
}

// Every process entry runs its event with denormals flushed (FTZ and DAZ), so
// that silence after a loud passage costs no more than the passage, and gives
// the caller its own floating-point mode back.
struct TModeRecorder {
  std::vector<unsigned>* Seen;
  template <typename T>
  void Process(const T* const*, T* const*, std::uint32_t) {
    Seen->push_back(_mm_getcsr());
  }
};

TEST_F(ProcessingTests, EventsRunWithDenormalsFlushedAndTheCallerKeepsItsMode) {
  constexpr unsigned kFlushToZero = 0x8000, kDenormalsAreZero = 0x0040;
  std::vector<unsigned> Seen;
  TModeRecorder Recorder{&Seen};
  Module().SetOnProcess(TProcessAudio32Event::Bind<&TModeRecorder::Process<float>>(&Recorder));
  Module().SetOnProcess32Replacing(TProcessAudio32Event::Bind<&TModeRecorder::Process<float>>(&Recorder));
  Module().SetOnProcess64Replacing(TProcessAudio64Event::Bind<&TModeRecorder::Process<double>>(&Recorder));
  TStereoBuffers<float> Floats(4);
  TStereoBuffers<double> Doubles(4);
  const unsigned Original = _mm_getcsr();
  const unsigned Caller = Original & ~(kFlushToZero | kDenormalsAreZero);
  _mm_setcsr(Caller);
  Effect.ProcessAccumulating(Floats.InPtr, Floats.OutPtr, 4);
  const unsigned AfterAccumulating = _mm_getcsr();
  Effect.Process(Floats.InPtr, Floats.OutPtr, 4);
  const unsigned After32 = _mm_getcsr();
  Effect.Process(Doubles.InPtr, Doubles.OutPtr, 4);
  const unsigned After64 = _mm_getcsr();
  _mm_setcsr(Original);
  ASSERT_EQ(Seen.size(), 3u);
  for (unsigned Mode : Seen) EXPECT_EQ(Mode & (kFlushToZero | kDenormalsAreZero), kFlushToZero | kDenormalsAreZero);
  EXPECT_EQ(AfterAccumulating, Caller);
  EXPECT_EQ(After32, Caller);
  EXPECT_EQ(After64, Caller);
}

// Without an accumulating event the replacing event's output is added to what
// the host left, for numOutputs channels, also for blocks longer than the host announced.
TEST_F(ProcessingTests, AccumulatingCallAddsTheReplacingEventsOutput) {
  TRecorder Replacing{"replacing", &Log};
  Module().SetOnProcess({});
  Module().SetOnProcess32Replacing(Handler<float>(Replacing));
  Effect.SetBlockSize(16);
  for (int Outputs : {2, 1}) {
    Module().SetnumOutputs(Outputs);
    TStereoBuffers<float> Buffers(64, 0.25f, 3.0f);
    Effect.ProcessAccumulating(Buffers.InPtr, Buffers.OutPtr, 64);
    EXPECT_EQ(Buffers.Out[0][0], 3.5f);
    EXPECT_EQ(Buffers.Out[0][63], 3.5f);
    EXPECT_EQ(Buffers.Out[1][63], Outputs == 2 ? 3.5f : 3.0f);
  }
  EXPECT_EQ(Log.size(), 2u);
}

// A null pointer in either array, at any of the channels the counts name: the
// block is not processed, so nothing is read or written through it.
TEST_F(ProcessingTests, ANullChannelPointerProcessesNothing) {
  TRecorder Recorder{"plugin", &Log};
  BindAll(Recorder);
  auto Check = [&](auto Call, auto Sample, const char* Entry) {
    using T = decltype(Sample);
    for (int Null = 0; Null < 4; ++Null) {
      TStereoBuffers<T> Buffers(8);
      T** Arrays[2] = {Buffers.InPtr, Buffers.OutPtr};
      Arrays[Null / 2][Null % 2] = nullptr;
      Call(Buffers.InPtr, Buffers.OutPtr, 8);
      for (int c = 0; c < 2; ++c)
        EXPECT_EQ(Buffers.Out[c], std::vector<T>(8, T(-7))) << Entry << ", null pointer " << Null;
    }
  };
  auto Replacing = [&](auto** In, auto** Out, int Frames) { Effect.Process(In, Out, Frames); };
  auto Accumulating = [&](float** In, float** Out, int Frames) { Effect.ProcessAccumulating(In, Out, Frames); };
  Check(Replacing, 0.0f, "processReplacing");
  Check(Replacing, 0.0, "processDoubleReplacing");
  Check(Accumulating, 0.0f, "process");
  Module().SetOnProcess({});  // the accumulating call through the replacing event
  Check(Accumulating, 0.0f, "process without its own event");
  EXPECT_TRUE(Log.empty());
}

struct TWrapperCase {
  TProcessingMode Mode;
  TVstInt32 Inputs, Outputs;
  double Expected[3];  // output channels after the call; -7 is untouched
};

class WrapperModes : public ProcessingTests, public ::testing::WithParamInterface<TWrapperCase> {
 protected:
  template <typename T>
  void Check(void (TEffectProxy::*Call)(T**, T**, TVstInt32) const) {
    const TWrapperCase& Case = GetParam();
    TThreeChannels<T> Buffers(32);
    (Effect.*Call)(Buffers.InPtr, Buffers.OutPtr, 32);
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(Buffers.Out[c][0], T(Case.Expected[c])) << "channel " << c;
      EXPECT_EQ(Buffers.Out[c][31], T(Case.Expected[c])) << "channel " << c;
    }
  }
};

// The wrappers ignore the bound events and touch only the channels the counts name.
TEST_P(WrapperModes, WriteTheirChannelsInEveryPrecision) {
  const TWrapperCase& Case = GetParam();
  Module().SetnumInputs(Case.Inputs);
  Module().SetnumOutputs(Case.Outputs);
  Module().SetProcessingMode(Case.Mode);
  Check<float>(&TEffectProxy::Process);
  Check<float>(&TEffectProxy::ProcessAccumulating);
  Check<double>(&TEffectProxy::Process);
  EXPECT_TRUE(TTestModule::Log.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, WrapperModes,
    ::testing::Values(TWrapperCase{pmCopy, 2, 1, {1, -7, -7}}, TWrapperCase{pmCopy, 1, 3, {1, -7, -7}},
                      TWrapperCase{pmCopy, 3, 3, {1, 2, 3}}, TWrapperCase{pmMute, 3, 2, {0, 0, -7}},
                      TWrapperCase{pmDspQueue, 1, 3, {1, 0, 0}}, TWrapperCase{pmDspQueue, 3, 2, {1, 2, -7}}));

TEST_F(ProcessingTests, QueuePassThroughHandlesHostBuffersThatOverlap) {
  Module().SetProcessingMode(pmDspQueue);
  std::vector<float> A(8, 1.0f), B(8, 2.0f);
  float* In[2] = {A.data(), B.data()};
  float* Out[2] = {B.data(), A.data()};  // the host swaps the channels in place
  Effect.Process(In, Out, 8);
  EXPECT_EQ(A[7], 2.0f);
  EXPECT_EQ(B[7], 1.0f);
}

// Block mode

class BlockProcessing : public ProcessingTests {
 protected:
  // In block mode with the pair Size/Overlap in use, feeds a running count
  // (1, 2, 3, ...) in calls of the given frame counts and checks, after each host
  // call, how many blocks reached the event, what each received and what the host heard.
  template <typename T>
  void CheckBlocks(std::uint32_t Size, std::uint32_t Overlap, const std::vector<int>& Calls) {
    TRecorder Recorder{"block", nullptr};
    Module().SetOnProcess32Replacing(Handler<float>(Recorder));
    Module().SetOnProcess64Replacing(Handler<double>(Recorder));
    const long Delay = static_cast<long>(Size - Overlap);
    auto Sample = [](long Frame) { return Frame < 0 ? T(0) : T(Frame + 1); };
    long Sent = 0;
    for (int Frames : Calls) {
      TStereoBuffers<T> Buffers(Frames);
      for (int k = 0; k < Frames; ++k) Buffers.In[0][k] = Buffers.In[1][k] = Sample(Sent + k);
      Effect.Process(Buffers.InPtr, Buffers.OutPtr, Frames);
      for (int k = 0; k < Frames; ++k)
        ASSERT_EQ(Buffers.Out[0][k], T(2) * Sample(Sent + k - Delay)) << "frame " << Sent + k;
      Sent += Frames;
      ASSERT_EQ(static_cast<long>(Recorder.Blocks.size()), Sent / Delay);
    }
    for (size_t Block = 0; Block < Recorder.Blocks.size(); ++Block) {
      EXPECT_EQ(Recorder.Frames[Block], Size);
      for (std::uint32_t p = 0; p < Size; ++p)
        ASSERT_EQ(Recorder.Blocks[Block][p], Sample(static_cast<long>(Block) * Delay + p - Overlap))
            << "block " << Block << " position " << p;
    }
    EXPECT_EQ(Effect->InitialDelay, Delay);
  }
};

struct TBlockCase {
  std::uint32_t Size, Overlap;
  std::vector<int> Calls;  // frames per host call
};

class BlockMode : public BlockProcessing, public ::testing::WithParamInterface<TBlockCase> {
 protected:
  template <typename T>
  void Run() {
    const TBlockCase& Case = GetParam();
    Module().SetBlockModeSize(Case.Size);
    Module().SetBlockModeOverlap(Case.Overlap);
    Module().SetProcessingMode(pmBlockSave);
    CheckBlocks<T>(Case.Size, Case.Overlap, Case.Calls);
  }
};

TEST_P(BlockMode, DelaysByTheBlockLessTheOverlap32) { Run<float>(); }
TEST_P(BlockMode, DelaysByTheBlockLessTheOverlap64) { Run<double>(); }

INSTANTIATE_TEST_SUITE_P(Blocks, BlockMode,
                         ::testing::Values(TBlockCase{1024, 0, {512, 512, 512, 512}},
                                           TBlockCase{1024, 256, {512, 512, 512, 700}},
                                           TBlockCase{8, 3, {5, 1, 13, 2, 20, 1}}, TBlockCase{4, 0, {1, 3, 9}}));

// One setting of the size or the overlap, and whether the pair it leaves is refused.
struct TBlockStep {
  void (TDspVSTModule::*Set)(std::uint32_t);
  std::uint32_t Value;
  bool Refused;
};
constexpr auto kSize = &TDspVSTModule::SetBlockModeSize;
constexpr auto kOverlap = &TDspVSTModule::SetBlockModeOverlap;

struct TBlockSettingCase {
  const char* Name;
  std::vector<TBlockStep> Steps;
  std::uint32_t StoredSize, StoredOverlap;  // what the properties read afterwards
  std::uint32_t Size, Overlap;              // the pair block processing uses
};

void PrintTo(const TBlockSettingCase& Case, std::ostream* Out) { *Out << Case.Name; }

class BlockSettings : public BlockProcessing, public ::testing::WithParamInterface<TBlockSettingCase> {};

// What is set is stored whatever the order; processing and the latency take the
// pair only while the size is above the overlap, and the setter reports a pair it
// cannot take.
TEST_P(BlockSettings, DoNotDependOnTheOrderTheyAreSetIn) {
  const TBlockSettingCase& Case = GetParam();
  for (const TBlockStep& Step : Case.Steps) {
    if (Step.Refused)
      EXPECT_THROW((Module().*Step.Set)(Step.Value), EVstError) << Step.Value;
    else
      EXPECT_NO_THROW((Module().*Step.Set)(Step.Value)) << Step.Value;
  }
  EXPECT_EQ(Module().BlockModeSize(), Case.StoredSize);
  EXPECT_EQ(Module().BlockModeOverlap(), Case.StoredOverlap);
  Module().SetProcessingMode(pmBlockSave);
  EXPECT_EQ(Effect->InitialDelay, static_cast<TVstInt32>(Case.Size - Case.Overlap));
  CheckBlocks<float>(Case.Size, Case.Overlap, {5, 300, 2000});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Settings, BlockSettings,
    ::testing::Values(
        TBlockSettingCase{"sizeThenOverlap",
                          {{kSize, 1024, false}, {kOverlap, 256, false}, {kSize, 128, true}, {kOverlap, 32, false}},
                          128, 32, 128, 32},
        TBlockSettingCase{"overlapThenSize",
                          {{kSize, 1024, false}, {kOverlap, 256, false}, {kOverlap, 32, false}, {kSize, 128, false}},
                          128, 32, 128, 32},
        TBlockSettingCase{"overlapEqualToSize", {{kSize, 512, false}, {kOverlap, 512, true}}, 512, 512, 512, 0},
        TBlockSettingCase{"overlapAboveSize", {{kSize, 512, false}, {kOverlap, 600, true}}, 512, 600, 512, 0},
        TBlockSettingCase{"validAgain", {{kSize, 64, false}, {kOverlap, 64, true}, {kOverlap, 16, false}}, 64, 16,
                          64, 16},
        TBlockSettingCase{"zeroSize", {{kSize, 0, true}}, 0, 0, 1024, 0},
        TBlockSettingCase{"sizeNotAboveOverlap", {{kOverlap, 100, false}, {kSize, 100, true}}, 100, 100, 1024,
                          100}),
    [](const auto& Info) { return std::string(Info.param.Name); });
// clang-format on

// While block processing runs, a refused setting leaves the reported latency
// with the pair in use, and the message names both values.
TEST_F(ProcessingTests, ARefusedBlockPairKeepsTheLatencyOfThePairInUse) {
  Module().SetProcessingMode(pmBlockSave);
  Module().SetBlockModeOverlap(256);
  EXPECT_EQ(Effect->InitialDelay, 768);
  try {
    Module().SetBlockModeSize(128);
    FAIL() << "a size below the overlap was taken";
  } catch (const EVstError& Error) {
    EXPECT_STREQ(Error.what(), "Block size (128) must be above the overlap (256)");
  }
  EXPECT_EQ(Effect->InitialDelay, 768);
  Module().SetBlockModeOverlap(32);
  EXPECT_EQ(Effect->InitialDelay, 96);
}

TEST_F(ProcessingTests, RecordDelayFollowsTheBlockLatencyAndTheProperty) {
  Module().SetInitialDelay(100);
  EXPECT_EQ(Effect->InitialDelay, 100);
  Module().SetProcessingMode(pmBlockSave);
  EXPECT_EQ(Effect->InitialDelay, 1024);
  Module().SetBlockModeOverlap(256);
  EXPECT_EQ(Effect->InitialDelay, 768);
  Module().SetBlockModeSize(512);
  EXPECT_EQ(Effect->InitialDelay, 256);
  Module().SetInitialDelay(2000);
  EXPECT_EQ(Effect->InitialDelay, 2000);
  Module().SetInitialDelay(10);
  Module().SetProcessingMode(pmNormal);
  EXPECT_EQ(Effect->InitialDelay, 10);
}

// Channel counts and latency announcements

TEST_F(ProcessingTests, ChannelCountsAnnounceOnlyChanges) {
  Host.Calls.clear();
  Module().SetnumOutputs(2);
  Module().SetnumInputs(2);
  EXPECT_EQ(Host.Count(amIOChanged), 0);
  Module().SetnumOutputs(1);
  EXPECT_EQ(Host.Count(amIOChanged), 1);
  EXPECT_EQ(Effect->numOutputs, 1);
  Module().SetnumInputs(4);
  EXPECT_EQ(Host.Count(amIOChanged), 2);
  EXPECT_EQ(Effect->numInputs, 4);
}

struct TDelayHostCase {
  const char* Product;
  int Announcements;
};

class InitialDelayHosts : public ::testing::TestWithParam<TDelayHostCase> {};

TEST_P(InitialDelayHosts, DelayReachesTheRecordAndIsAnnouncedExceptToEnergyXT) {
  TFakeHost Host;
  Host.Product = GetParam().Product;
  TEffectProxy Effect(CreateVSTEffect<TTestModule>(&TFakeHost::Callback));
  ASSERT_TRUE(Effect);
  auto& Module =
      *static_cast<TTestModule*>(static_cast<TBasicVSTModule*>(Effect->User ? Effect->User : Effect->AudioEffectPtr));
  Module.SetInitialDelay(64);
  Module.SetInitialDelay(64);
  EXPECT_EQ(Effect->InitialDelay, 64);
  EXPECT_EQ(Host.Count(amIOChanged), GetParam().Announcements);
  EXPECT_EQ(Effect.Close(), 1);
}

INSTANTIATE_TEST_SUITE_P(Hosts, InitialDelayHosts,
                         ::testing::Values(TDelayHostCase{"energyXT", 0}, TDelayHostCase{"energyXT2", 1},
                                           TDelayHostCase{"REAPER", 1}));

// Processing components

class TFakeComponent : public TQivProcessingComponent {
 public:
  TFakeComponent(std::string AName, std::vector<std::string>& ALog, std::int32_t Trailing = 0)
      : TQivProcessingComponent(nullptr), Name(std::move(AName)), Log(ALog), FTrailing(Trailing) {}

  bool Enabled() const override { return FEnabled; }
  void SetEnabled(bool Value) override {
    FEnabled = Value;
    Log.push_back(Name + ".enabled");
  }
  bool Bypass() const override { return false; }
  void SetBypass(bool) override {}
  std::int32_t Channels() const override { return FChannels; }
  void SetChannels(std::int32_t Value) override { FChannels = Value; }
  float SampleRate() const override { return FSampleRate; }
  void SetSampleRate(float Value) override {
    FSampleRate = Value;
    Log.push_back(Name + ".rate");
  }
  std::int32_t TrailingSamples() const override { return FTrailing; }
  void SetTrailingSamples(std::int32_t Value) override { FTrailing = Value; }
  std::int32_t TrailingSamplesQueue() const override { return FTrailing; }
  void Init() override {}
  void Reset() override {}
  void ResetQueue() override {}
  void NoteOff() override {}
  void NoteOffQueue() override { Log.push_back(Name + ".noteoff"); }
  void ProcessMidiEvent(const TQivMidiEvent&, bool&) override {}
  void ProcessMidiEventQueue(const TQivMidiEvent& Event, bool& FilterEvent) override {
    Log.push_back(Name + ".midi:" + std::to_string(Event.MidiData[1]));
    FilterEvent = Filters;
  }

  std::string Name;
  std::vector<std::string>& Log;
  bool Filters = false;

 private:
  bool FEnabled = true;
  std::int32_t FChannels = 0;
  float FSampleRate = 0;
  std::int32_t FTrailing;
};

TEST_F(ProcessingTests, RegisteredComponentsTakeTheRateAndChannelsAndWalkFromLast) {
  TFakeComponent A("a", Log, 5), B("b", Log, 9);
  Module().OnSampleRateChange = TSampleRateChangeEvent::Bind<&TTestModule::RateChanged>(&Module());
  Module().SetnumInputs(3);
  Module().RegisterDSPItem(&A);
  Module().RegisterDSPItem(&B);
  Module().RegisterDSPItem(&A);
  EXPECT_EQ(Module().DspQueueList().Count(), 2);
  EXPECT_EQ(A.Channels(), 3);
  EXPECT_EQ(A.SampleRate(), 44100.0f);
  Log.clear();
  Effect.SetSampleRate(96000.0f);
  EXPECT_EQ(Log, (std::vector<std::string>{"b.rate", "a.rate"}));
  EXPECT_EQ(TTestModule::Log.back(), "rate:96000");
  Module().SetnumOutputs(4);
  EXPECT_EQ(B.Channels(), 4);
  EXPECT_EQ(Module().DspQueueList().GetTrailingSamplesQueue(), 9);
  Module().UnRegisterDSPItem(&A);
  Module().UnRegisterDSPItem(&B);
  EXPECT_EQ(Module().DspQueueList().GetTrailingSamplesQueue(), 0);
}

TEST_F(ProcessingTests, DirectProcessItemMustBeQueuedAndSelectsQueueMode) {
  TFakeComponent A("a", Log), B("b", Log);
  try {
    Module().SetDspDirectProcessItem(&A);
    FAIL() << "an unqueued component was accepted";
  } catch (const EVstError& Error) {
    EXPECT_STREQ(Error.what(), "DspDirectProcessItem has to be the first item of a queue");
  }
  EXPECT_EQ(Module().ProcessingMode(), pmNormal);
  Module().RegisterDSPItem(&A);
  Module().RegisterDSPItem(&B);
  Module().SetDspDirectProcessItem(&B);
  EXPECT_EQ(Module().ProcessingMode(), pmDspQueue);
  Module().UnRegisterDSPItem(&B);
  EXPECT_EQ(Module().DspDirectProcessItem(), &A);
  Module().UnRegisterDSPItem(&A);
  EXPECT_EQ(Module().DspDirectProcessItem(), nullptr);
  Module().RegisterDSPItem(&B);  // queue mode without a direct item: the first registered becomes it
  EXPECT_EQ(Module().DspDirectProcessItem(), &B);
  Module().UnRegisterDSPItem(&B);
}

}  // namespace
