// A host that works the plug-in from five threads at once, as real hosts do:
// an audio thread processing 64-frame blocks, a user-interface thread that
// opens the editor in a private Xvfb, pumps its idle and reads parameter
// texts, an automation thread that writes random parameters and also changes
// the sample rate, suspends and resumes, and swaps "On/Off" while the audio
// runs, and two more threads that write random parameters and "On/Off" beside
// it (a host's user edits and a second automation lane). The three writers
// pause together now and then, and the process events bound at that moment
// must be the ones the stored "On/Off" selects. Built with ThreadSanitizer it
// must stay silent; in any build the output stays finite and, at the end, the
// editor shows the last values the host wrote. And two instances whose editors
// open, idle and close at the same time, each on a user-interface thread of
// its own (a host that runs each plug-in's window on its own thread).
//
// OMBREL_STRESS_SECONDS sets how long the threads run (default 10).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Host/EffectProxy.h"
#include "OmbrelGUI.h"
#include "OmbrelParameters.h"
#include "OmbrelValues.h"
#include "../XvfbServer.h"
#include "VST/VSTModule.h"

// Xlib's headers come last: their macros (None, Bool, Status) would clash with the others.
#include <X11/Xlib.h>

namespace {

constexpr int kBlockFrames = 64;
constexpr int kParameterCount = 12;
constexpr int kEditorCycles = 10;
constexpr int kWriters = 3;          // the automation thread and the two parameter writers
constexpr int kWritesPerBurst = 50;  // each writer's writes between two pauses
constexpr float kSampleRates[] = {44100, 48000, 96000, 22050};

// The host side of the callback: answers only, and only through atomics, so
// that any thread may call it at any time.
std::atomic<float> HostSampleRate{44100};
std::atomic<long> HostAutomations{0};
std::atomic<unsigned> HostAutomatedIndices{0};  // bit n: parameter n was announced

TVstIntPtr VST_CALL HostCallback(TVSTEffect*, TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr, void* Ptr, float) {
  switch (Opcode) {
    case amVersion: return 2400;
    case amGetSampleRate: return static_cast<TVstIntPtr>(HostSampleRate.load());
    case amGetBlockSize: return kBlockFrames;
    case amAutomate:
      HostAutomations.fetch_add(1);
      if (Index >= 0 && Index < 32) HostAutomatedIndices.fetch_or(1u << Index);
      return 0;
    case amGetProductString:
    case amGetVendorString:
      if (Ptr) std::strcpy(static_cast<char*>(Ptr), "Ombrel Stress Host");
      return 1;
    default: return 0;
  }
}

double StressSeconds() {
  const char* Text = std::getenv("OMBREL_STRESS_SECONDS");
  const double Seconds = Text ? std::atof(Text) : 10.0;
  return Seconds > 0 ? Seconds : 10.0;
}

class ConcurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Server.DisplayName().empty() || !(HostDisplay = XOpenDisplay(Server.DisplayName().c_str())))
      GTEST_SKIP() << "Xvfb could not start";
    setenv("DISPLAY", Server.DisplayName().c_str(), 1);
    Parent = XCreateSimpleWindow(HostDisplay, DefaultRootWindow(HostDisplay), 0, 0, 360, 330, 0, 0, 0);
    XMapWindow(HostDisplay, Parent);
    XSync(HostDisplay, False);
    Effect = TEffectProxy(CreateVSTEffect<TOmbrelDataModule>(&HostCallback));
    ASSERT_TRUE(Effect);
    Effect.Open();
    Effect.SetSampleRate(HostSampleRate.load());
    Effect.SetBlockSize(kBlockFrames);
    Effect.Resume();
    HostAutomations.store(0);  // the opening values are announced; from here on the host sets every value
    HostAutomatedIndices.store(0);
  }
  void TearDown() override {
    if (Effect) Effect.Close();
    if (HostDisplay) {
      XDestroyWindow(HostDisplay, Parent);
      XCloseDisplay(HostDisplay);
    }
  }

  TOmbrelDataModule& Module() { return *static_cast<TOmbrelDataModule*>(static_cast<TBasicVSTModule*>(Effect->User)); }
  TFmOmbrel* Form() { return dynamic_cast<TFmOmbrel*>(Module().EditorForm()); }
  void OpenEditor() { ASSERT_EQ(Effect.EditOpen(reinterpret_cast<void*>(Parent)), 1); }
  Window NewParent() {
    const Window W = XCreateSimpleWindow(HostDisplay, DefaultRootWindow(HostDisplay), 400, 0, 360, 330, 0, 0, 0);
    XMapWindow(HostDisplay, W);
    XSync(HostDisplay, False);
    return W;
  }
  int ChildrenOf(Window W) {
    XSync(HostDisplay, False);
    Window Root, Up, *List = nullptr;
    unsigned Count = 0;
    if (!XQueryTree(HostDisplay, W, &Root, &Up, &List, &Count)) return -1;
    if (List) XFree(List);
    return static_cast<int>(Count);
  }
  void Idle() {
    XSync(HostDisplay, False);
    Effect.EditIdle();
  }

  // The audio thread: a signal that swings from silence to full scale, in
  // both precisions, each output checked for non-finite samples.
  void Audio() {
    std::vector<float> In32[2], Out32[2];
    std::vector<double> In64[2], Out64[2];
    for (int c = 0; c < 2; ++c) {
      In32[c].resize(kBlockFrames), Out32[c].resize(kBlockFrames);
      In64[c].resize(kBlockFrames), Out64[c].resize(kBlockFrames);
    }
    float* I32[2] = {In32[0].data(), In32[1].data()};
    float* O32[2] = {Out32[0].data(), Out32[1].data()};
    double* I64[2] = {In64[0].data(), In64[1].data()};
    double* O64[2] = {Out64[0].data(), Out64[1].data()};
    std::minstd_rand Random(1);
    std::uniform_real_distribution<double> Noise(-1, 1);
    long Frame = 0;
    while (!StopAudio.load()) {
      const double Level = std::fabs(std::sin(Frame * 1e-5));  // about one swell every few seconds
      for (int i = 0; i < kBlockFrames; ++i, ++Frame) {
        const double Tone = std::sin(Frame * 0.0625);
        In64[0][i] = Level * (0.8 * Tone + 0.2 * Noise(Random));
        In64[1][i] = Level * (0.8 * Tone - 0.2 * Noise(Random));
        for (int c = 0; c < 2; ++c) In32[c][i] = static_cast<float>(In64[c][i]);
      }
      const bool Double = (Blocks.load() & 3) == 3;
      if (Double)
        Effect.Process(I64, O64, kBlockFrames);
      else
        Effect.Process(I32, O32, kBlockFrames);
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kBlockFrames; ++i)
          if (!std::isfinite(Double ? O64[c][i] : static_cast<double>(O32[c][i]))) NonFinite.fetch_add(1);
      Blocks.fetch_add(1);
    }
  }

  // The automation thread: random normalised values for random parameters,
  // and now and then a sample-rate change or a suspend and resume.
  void Automation() {
    std::minstd_rand Random(2);
    std::uniform_int_distribution<int> Index(0, kParameterCount - 1);
    std::uniform_real_distribution<float> Value(0, 1);
    for (long n = 0; !StopWriters.load();) {
      for (int Burst = 0; Burst < kWritesPerBurst; ++Burst, ++n) {
        Effect.SetParameter(Index(Random), Value(Random));
        if (n % 400 == 0) {
          const float Rate = kSampleRates[(n / 400) % std::size(kSampleRates)];
          HostSampleRate.store(Rate);
          Effect.SetSampleRate(Rate);
          SampleRateChanges.fetch_add(1);
        }
        if (n % 250 == 0) {
          Effect.Suspend();
          Effect.Resume();
          Suspends.fetch_add(1);
        }
        if (n % 50 == 0) {
          Effect.SetParameter(kParamOnOff, (n / 50) % 2 ? 1.0f : 0.0f);
          OnOffSwaps.fetch_add(1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
      Pause.arrive_and_wait();
    }
  }

  // A further writer of random parameters, every fourth write "On/Off".
  void ParameterWriter(unsigned Seed) {
    std::minstd_rand Random(Seed);
    std::uniform_int_distribution<int> Index(0, kParameterCount - 1);
    std::uniform_real_distribution<float> Value(0, 1);
    while (!StopWriters.load()) {
      for (int Burst = 0; Burst < kWritesPerBurst; ++Burst) {
        Effect.SetParameter(Burst % 4 == 0 ? kParamOnOff : Index(Random), Value(Random));
        std::this_thread::sleep_for(std::chrono::microseconds(20));
      }
      Pause.arrive_and_wait();
    }
  }

  // Runs while every writer waits: the bound process events against the
  // stored "On/Off", and whether the writers go on.
  void WritersPaused() {
    Pauses.fetch_add(1);
    if (!BoundEventsFollowOnOff()) BindingMismatches.fetch_add(1);
    StopWriters.store(std::chrono::steady_clock::now() >= WritersUntil);
  }
  struct TWritersPaused {
    ConcurrencyTest* Test;
    void operator()() noexcept { Test->WritersPaused(); }
  };
  bool BoundEventsFollowOnOff() {
    TOmbrelDataModule& M = Module();
    const bool Bypassed = M.GetParameter(kParamOnOff) >= 0.5f;
    using E32 = TProcessAudio32Event;
    using E64 = TProcessAudio64Event;
    const E32 Expected32 = Bypassed ? E32::Bind<&TOmbrelDataModule::VSTModuleProcessBypass>(&M)
                                    : E32::Bind<&TOmbrelDataModule::VSTModuleProcess>(&M);
    const E64 Expected64 = Bypassed ? E64::Bind<&TOmbrelDataModule::VSTModuleProcessDoubleReplacingBypass>(&M)
                                    : E64::Bind<&TOmbrelDataModule::VSTModuleProcessDoubleReplacing>(&M);
    return M.OnProcess() == Expected32 && M.OnProcess32Replacing() == Expected32 &&
           M.OnProcess64Replacing() == Expected64;
  }

  // The host's last word: a value for every parameter, so that the end state names each one.
  void WriteLastValues() {
    std::minstd_rand Random(4);
    std::uniform_real_distribution<float> Value(0, 1);
    for (int i = 0; i < kParameterCount; ++i) {
      Last[i] = Value(Random);
      Effect.SetParameter(i, Last[i]);
    }
  }

  TXvfbServer Server;
  Display* HostDisplay = nullptr;
  Window Parent = 0;
  TEffectProxy Effect;
  std::atomic<bool> StopAudio{false}, StopWriters{false};
  std::atomic<long> Blocks{0}, NonFinite{0}, SampleRateChanges{0}, Suspends{0}, OnOffSwaps{0};
  std::atomic<long> Pauses{0}, BindingMismatches{0};
  std::chrono::steady_clock::time_point WritersUntil;
  std::barrier<TWritersPaused> Pause{kWriters, TWritersPaused{this}};
  float Last[kParameterCount] = {};
};

TEST_F(ConcurrencyTest, AudioEditorAndAutomationThreadsTogether) {
  const double Seconds = StressSeconds();
  const auto Until = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                            std::chrono::duration<double>(Seconds));
  OpenEditor();
  WritersUntil = Until;
  std::thread AudioThread([this] { Audio(); });
  std::thread Writers[kWriters] = {std::thread([this] { Automation(); }), std::thread([this] { ParameterWriter(5); }),
                                   std::thread([this] { ParameterWriter(6); })};

  // This thread is the host's user-interface thread: idle at about 500 Hz,
  // read texts and values, and close and reopen the editor now and then.
  std::minstd_rand Random(3);
  long Texts = 0, Reopens = 0;
  auto NextReopen = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < Until) {
    Idle();
    for (TVstInt32 Opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
      char Text[256];
      std::memset(Text, 0x55, sizeof Text);
      Effect.Dispatch(Opcode, static_cast<TVstInt32>(Random() % kParameterCount), 0, Text);
      ASSERT_NE(std::memchr(Text, 0, sizeof Text), nullptr);
      ++Texts;
    }
    Effect.Parameter(static_cast<TVstInt32>(Random() % kParameterCount));
    if (std::chrono::steady_clock::now() > NextReopen) {
      Effect.EditClose();
      OpenEditor();
      ++Reopens;
      NextReopen += std::chrono::seconds(2);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (std::thread& Writer : Writers) Writer.join();
  EXPECT_EQ(BindingMismatches.load(), 0) << "of " << Pauses.load() << " pauses of the writers";
  WriteLastValues();
  // The audio keeps running while the editor catches up with the last values.
  for (int i = 0; i < 20; ++i) {
    Idle();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  StopAudio.store(true);
  AudioThread.join();

  std::printf(
      "stress: %.1f s, %ld blocks of %d frames, %ld text reads, %ld editor reopens, %ld sample-rate "
      "changes, %ld suspend/resume pairs, %ld On/Off swaps, %ld writer pauses, %ld automation announcements\n",
      Seconds, Blocks.load(), kBlockFrames, Texts, Reopens, SampleRateChanges.load(), Suspends.load(),
      OnOffSwaps.load(), Pauses.load(), HostAutomations.load());
  EXPECT_EQ(NonFinite.load(), 0);
  EXPECT_GT(Blocks.load(), 0);
  EXPECT_EQ(HostAutomations.load(), 0) << "values the host set came back to it as automation, parameters (bits) "
                                       << HostAutomatedIndices.load();

  // The module holds the last values and the editor shows them.
  float Real[kParameterCount];
  for (int i = 0; i < kParameterCount; ++i) {
    Real[i] = Module().ParameterProperties().Items(i).VSTParameter2Parameter(Last[i]);
    EXPECT_EQ(Module().GetParameter(i), Real[i]) << "parameter " << i;
  }
  TFmOmbrel* F = Form();
  ASSERT_NE(F, nullptr);
  auto OnDial = [](const TStitchedDial& Dial, float Value) { return std::clamp(Value, Dial.Min(), Dial.Max()); };
  EXPECT_EQ(F->DialInput->Value(), OnDial(*F->DialInput, Real[kParamInput]));
  EXPECT_EQ(F->LbInputValue->Caption(), ValueText(F->DialInput->Value()) + " dB");
  EXPECT_EQ(F->DialOutput->Value(), OnDial(*F->DialOutput, Real[kParamOutput]));
  EXPECT_EQ(F->LbOutputValue->Caption(), ValueText(F->DialOutput->Value()) + " dB");
  EXPECT_EQ(F->DialAttack->Value(), OnDial(*F->DialAttack, Log10F(Real[kParamAttack])));
  EXPECT_EQ(F->DialRelease->Value(), OnDial(*F->DialRelease, Log10F(Real[kParamRelease])));
  EXPECT_EQ(F->DialRatio->Value(), OnDial(*F->DialRatio, Log10F(Real[kParamRatio])));
  EXPECT_EQ(F->LbRatioValue->Caption(), "1 : " + ValueText(Real[kParamRatio]));
  EXPECT_EQ(F->DialKnee->Value(), OnDial(*F->DialKnee, Real[kParamKnee]));
  EXPECT_EQ(F->LbKneeValue->Caption(), ValueText(F->DialKnee->Value()));
  EXPECT_EQ(F->DialMix->Value(), OnDial(*F->DialMix, Real[kParamMix]));
  EXPECT_EQ(F->LbMixValue->Caption(), ValueText(F->DialMix->Value()) + "%");
  static const char* const kSources[] = {"Input", "Gain Reduction", "Output"};
  EXPECT_EQ(F->LbVUMeterDisplay->Caption(), kSources[static_cast<int>(std::nearbyint(Real[kParamVUMeterDisplay]))]);
}

// One instance's user-interface thread: its editor opened, idled while the
// values change (so that it repaints) and closed again, over and over.
// Answers how many times the editor opened.
int EditorCycles(const TEffectProxy& Effect, Window Parent) {
  int Opened = 0;
  for (int Cycle = 0; Cycle < kEditorCycles; ++Cycle) {
    Opened += Effect.EditOpen(reinterpret_cast<void*>(Parent)) == 1;
    for (int i = 0; i < 4; ++i) {
      Effect.SetParameter((Cycle + i) % kParameterCount, static_cast<float>(Cycle % 10) / 10);
      Effect.EditIdle();
    }
    Effect.EditClose();
  }
  return Opened;
}

TEST_F(ConcurrencyTest, TwoEditorsOpenIdleAndCloseOnTwoThreadsAtOnce) {
  TEffectProxy Other(CreateVSTEffect<TOmbrelDataModule>(&HostCallback));
  ASSERT_TRUE(Other);
  Other.Open();
  const Window OtherParent = NewParent();
  int Opened = 0, OtherOpened = 0;
  std::thread First([&] { Opened = EditorCycles(Effect, Parent); });
  std::thread Second([&] { OtherOpened = EditorCycles(Other, OtherParent); });
  First.join();
  Second.join();
  EXPECT_EQ(Opened, kEditorCycles);
  EXPECT_EQ(OtherOpened, kEditorCycles);
  EXPECT_EQ(ChildrenOf(Parent), 0);
  EXPECT_EQ(ChildrenOf(OtherParent), 0);
  Other.Close();
  XDestroyWindow(HostDisplay, OtherParent);
}

}  // namespace
