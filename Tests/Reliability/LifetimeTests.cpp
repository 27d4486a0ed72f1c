// Lifetimes through the built library, loaded with dlopen as a host loads it:
// many instances and many editors one after the other with a flat resident
// size, editors of two instances at once, a close with the editor still open,
// a second open without a close, a null rectangle pointer, unloading after the
// last instance, hosts that never close their instance — also when the X
// server or the host's own connection went away first — and an X server killed
// under an editor that the host automates. LeakSanitizer checks every process
// at its exit, the children's included.
//
// OMBREL_LIFETIME_CYCLES and OMBREL_LIFETIME_EDITOR_CYCLES set the cycle counts
// (default 1000 and 100).
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../XvfbServer.h"
#include "Host/EffectLibrary.h"
#include "ProcessReadings.h"

// Xlib's headers come last: their macros (None, Bool, ExitStatus) would clash with the others.
#include <X11/Xlib.h>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed memory in quarantine, 256 MB by default, which
// would read as growth of the resident size; a small quarantine still catches
// a use of memory freed moments before.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "quarantine_size_mb=4";
}
#endif

namespace {

constexpr int kBlockFrames = 64;
constexpr long kMiB = 1024 * 1024;
constexpr char kChildRole[] = "OMBREL_LIFETIME_CHILD";

TVstIntPtr VST_CALL HostCallback(TVSTEffect*, TVstInt32 Opcode, TVstInt32, TVstIntPtr, void* Ptr, float) {
  switch (Opcode) {
    case amVersion: return 2400;
    case amGetSampleRate: return 44100;
    case amGetBlockSize: return kBlockFrames;
    case amGetProductString:
    case amGetVendorString:
      if (Ptr) std::strcpy(static_cast<char*>(Ptr), "Ombrel Lifetime Host");
      return 1;
    default: return 0;
  }
}

// One instance of the loaded library, opened and resumed at 44.1 kHz in blocks of kBlockFrames.
struct TInstance {
  TEffectProxy Effect;

  void Open(const TEffectLibrary& Library) {
    Effect = Library.CreateEffect(&HostCallback);
    Effect.Open();
    Effect.SetSampleRate(44100);
    Effect.SetBlockSize(kBlockFrames);
    Effect.Resume();
  }
  // A few blocks of a loud tone in both precisions; false if any output is not finite.
  bool Process(int Blocks) const {
    float In32[2][kBlockFrames], Out32[2][kBlockFrames];
    double In64[2][kBlockFrames], Out64[2][kBlockFrames];
    for (int i = 0; i < kBlockFrames; ++i)
      for (int c = 0; c < 2; ++c) In32[c][i] = static_cast<float>(In64[c][i] = 0.9 * std::sin(0.1 * i + c));
    float* I32[2] = {In32[0], In32[1]};
    float* O32[2] = {Out32[0], Out32[1]};
    double* I64[2] = {In64[0], In64[1]};
    double* O64[2] = {Out64[0], Out64[1]};
    bool Finite = true;
    for (int b = 0; b < Blocks; ++b) {
      Effect.SetParameter(b % 12, 0.25f * (b % 4));
      Effect.Process(I32, O32, kBlockFrames);
      Effect.Process(I64, O64, kBlockFrames);
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kBlockFrames; ++i)
          Finite = Finite && std::isfinite(Out32[c][i]) && std::isfinite(Out64[c][i]);
    }
    return Finite;
  }
  void Close() {
    if (!Effect) return;
    Effect.Suspend();
    EXPECT_EQ(Effect.Close(), 1);
  }
};

class Lifetime : public ::testing::Test {
 protected:
  void SetUp() override { Library.emplace(OMBREL_PLUGIN_PATH); }
  void TearDown() override { Library.reset(); }

  std::optional<TEffectLibrary> Library;
};

// Editors in a private X server, each instance in a host window of its own.
class EditorLifetime : public Lifetime {
 protected:
  void SetUp() override {
    Lifetime::SetUp();
    if (Server.DisplayName().empty() || !(Host = XOpenDisplay(Server.DisplayName().c_str())))
      GTEST_SKIP() << "Xvfb could not start";
    setenv("DISPLAY", Server.DisplayName().c_str(), 1);
  }
  void TearDown() override {
    for (Window W : Parents) XDestroyWindow(Host, W);
    if (Host) XCloseDisplay(Host);
    Lifetime::TearDown();
  }
  Window NewParent() {
    const Window W = XCreateSimpleWindow(Host, DefaultRootWindow(Host), 0, 0, 360, 330, 0, 0, 0);
    XMapWindow(Host, W);
    XSync(Host, False);
    Parents.push_back(W);
    return W;
  }
  // The windows the editor made inside the host's window.
  int ChildrenOf(Window W) {
    XSync(Host, False);
    Window Root, Parent, *List = nullptr;
    unsigned Count = 0;
    if (!XQueryTree(Host, W, &Root, &Parent, &List, &Count)) return -1;
    if (List) XFree(List);
    return static_cast<int>(Count);
  }
  static TVstIntPtr OpenEditor(const TInstance& I, Window Parent) {
    return I.Effect.EditOpen(reinterpret_cast<void*>(Parent));
  }
  void Idle(const TInstance& I, int Times = 3) {
    for (int i = 0; i < Times; ++i) {
      XSync(Host, False);
      I.Effect.EditIdle();
    }
  }

  TXvfbServer Server;
  Display* Host = nullptr;
  std::vector<Window> Parents;
};

TEST_F(Lifetime, ThousandInstanceCyclesKeepTheResidentSizeFlat) {
  const long Cycles = CountSetting("OMBREL_LIFETIME_CYCLES", 1000);
  auto Cycle = [&] {
    TInstance I;
    I.Open(*Library);
    const bool Finite = I.Process(8);
    I.Close();
    return Finite;
  };
  // Warm-up: allocator pools, lazy runtime state, and enough freed memory to fill the sanitizer's
  // quarantine (an instance cycle frees a few KB, so 100 cycles would still be filling it).
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(Cycle());
  const long Before = ResidentBytes();
  for (long i = 0; i < Cycles; ++i) ASSERT_TRUE(Cycle()) << "cycle " << i;
  const long After = ResidentBytes();
  std::printf("instance cycles: %ld, resident %ld kB before, %ld kB after\n", Cycles, Before / 1024, After / 1024);
  EXPECT_LT(After - Before, kMiB);
}

TEST_F(EditorLifetime, HundredEditorCyclesKeepTheResidentSizeFlat) {
  const long Cycles = CountSetting("OMBREL_LIFETIME_EDITOR_CYCLES", 100);
  TInstance I;
  I.Open(*Library);
  const Window Parent = NewParent();
  auto Cycle = [&] {
    if (OpenEditor(I, Parent) != 1) return false;
    Idle(I);
    I.Process(1);
    I.Effect.EditClose();
    return ChildrenOf(Parent) == 0;
  };
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(Cycle());  // warm-up: allocator pools, Xlib's caches
  const long Before = ResidentBytes();
  for (long i = 0; i < Cycles; ++i) ASSERT_TRUE(Cycle()) << "cycle " << i;
  const long After = ResidentBytes();
  std::printf("editor cycles: %ld, resident %ld kB before, %ld kB after\n", Cycles, Before / 1024, After / 1024);
  EXPECT_LT(After - Before, kMiB);
  I.Close();
}

TEST_F(EditorLifetime, TwoInstancesWithTheirEditorsOpenAtOnce) {
  TInstance A, B;
  A.Open(*Library);
  B.Open(*Library);
  const Window PA = NewParent(), PB = NewParent();
  ASSERT_EQ(OpenEditor(A, PA), 1);
  ASSERT_EQ(OpenEditor(B, PB), 1);
  for (int i = 0; i < 5; ++i) {
    Idle(A, 1);
    Idle(B, 1);
    EXPECT_TRUE(A.Process(1));
    EXPECT_TRUE(B.Process(1));
  }
  EXPECT_EQ(ChildrenOf(PA), 1);
  EXPECT_EQ(ChildrenOf(PB), 1);
  // Closing one leaves the other working.
  A.Effect.EditClose();
  EXPECT_EQ(ChildrenOf(PA), 0);
  Idle(B);
  EXPECT_EQ(ChildrenOf(PB), 1);
  A.Close();
  Idle(B);
  B.Effect.EditClose();
  B.Close();
  EXPECT_EQ(ChildrenOf(PB), 0);
}

TEST_F(EditorLifetime, CloseWithTheEditorStillOpenTakesTheEditorAway) {
  TInstance I;
  I.Open(*Library);
  const Window Parent = NewParent();
  ASSERT_EQ(OpenEditor(I, Parent), 1);
  Idle(I);
  ASSERT_EQ(ChildrenOf(Parent), 1);
  I.Close();
  EXPECT_EQ(ChildrenOf(Parent), 0);
}

TEST_F(EditorLifetime, SecondOpenWithoutCloseLeavesOneEditor) {
  TInstance I;
  I.Open(*Library);
  const Window Parent = NewParent();
  ASSERT_EQ(OpenEditor(I, Parent), 1);
  Idle(I);
  ASSERT_EQ(OpenEditor(I, Parent), 1);
  Idle(I);
  EXPECT_EQ(ChildrenOf(Parent), 1);
  I.Effect.EditClose();
  EXPECT_EQ(ChildrenOf(Parent), 0);
  I.Close();
}

TEST_F(EditorLifetime, RectangleQueryWithANullPointerAnswersZero) {
  TInstance I;
  I.Open(*Library);
  EXPECT_EQ(I.Effect.Dispatch(effEditGetRect), 0);
  const Window Parent = NewParent();
  ASSERT_EQ(OpenEditor(I, Parent), 1);
  EXPECT_EQ(I.Effect.Dispatch(effEditGetRect), 0);
  ERect* Rect = nullptr;
  ASSERT_EQ(I.Effect.Dispatch(effEditGetRect, 0, 0, &Rect), 1);
  ASSERT_NE(Rect, nullptr);
  EXPECT_EQ(Rect->Right - Rect->Left, 338);
  EXPECT_EQ(Rect->Bottom - Rect->Top, 310);
  I.Effect.EditClose();
  I.Close();
}

// After its last instance closed the library can be unloaded for real, and
// loaded again into a fresh state.
TEST_F(EditorLifetime, LibraryUnloadsAfterItsLastInstanceClosed) {
  for (int Round = 0; Round < 3; ++Round) {
    TInstance I;
    I.Open(*Library);
    const Window Parent = NewParent();
    ASSERT_EQ(OpenEditor(I, Parent), 1);
    Idle(I);
    I.Effect.EditClose();
    I.Close();
    ASSERT_TRUE(Library->Unload());
    Library.reset();
    EXPECT_FALSE(TEffectLibrary::IsLoaded(OMBREL_PLUGIN_PATH)) << "the library stayed loaded after dlclose";
    Lifetime::SetUp();
  }
}

// A host that never closes its instance. A child process plays it and exits;
// the parent checks that it exited cleanly and that nothing was reported.
std::string RunChild(const char* Role, int& ExitStatus) {
  int Pipe[2];
  if (pipe(Pipe) != 0) return "no pipe";
  const pid_t Pid = fork();
  if (Pid == 0) {
    dup2(Pipe[1], 1);
    dup2(Pipe[1], 2);
    close(Pipe[0]);
    close(Pipe[1]);
    setenv(kChildRole, Role, 1);
    execl("/proc/self/exe", "lifetime_tests", "--gtest_filter=NeverClosedChild.*", nullptr);
    _exit(127);
  }
  close(Pipe[1]);
  std::string Output;
  char Buffer[4096];
  pollfd Poll{Pipe[0], POLLIN, 0};
  // Bounded: a child that hangs is killed after a minute.
  for (int Waited = 0; Waited < 60000;) {
    if (poll(&Poll, 1, 1000) == 0) {
      Waited += 1000;
      continue;
    }
    const ssize_t N = read(Pipe[0], Buffer, sizeof Buffer);
    if (N <= 0) break;
    Output.append(Buffer, static_cast<size_t>(N));
  }
  close(Pipe[0]);
  kill(Pid, SIGKILL);  // no effect on a child that ended
  waitpid(Pid, &ExitStatus, 0);
  return Output;
}

void ExpectCleanExit(const char* Role) {
  int ExitStatus = -1;
  const std::string Output = RunChild(Role, ExitStatus);
  EXPECT_TRUE(WIFEXITED(ExitStatus) && WEXITSTATUS(ExitStatus) == 0) << Role << ": status " << ExitStatus << "\n"
                                                                     << Output;
  EXPECT_EQ(Output.find("[  PASSED  ] 1 test"), Output.find("[  PASSED  ]")) << Output;
  EXPECT_NE(Output.find("[  PASSED  ] 1 test"), std::string::npos) << Role << ":\n" << Output;
  for (const char* Report : {"Sanitizer", "runtime error", "XIO"})
    EXPECT_EQ(Output.find(Report), std::string::npos) << Role << ":\n" << Output;
}

// The child finds the X server that the parent keeps running past its exit in DISPLAY.
void ExpectCleanExitWithServer(const char* Role) {
  TXvfbServer Server;
  Display* Probe = Server.DisplayName().empty() ? nullptr : XOpenDisplay(Server.DisplayName().c_str());
  if (!Probe) GTEST_SKIP() << "Xvfb could not start";
  XCloseDisplay(Probe);
  setenv("DISPLAY", Server.DisplayName().c_str(), 1);
  ExpectCleanExit(Role);
}

TEST(NeverClosed, InstanceIsFreedAtExit) { ExpectCleanExit("instance"); }
TEST(NeverClosed, InstanceWithItsEditorOpenIsFreedAtExit) { ExpectCleanExitWithServer("editor"); }
TEST(NeverClosed, EditorWhoseHostConnectionClosedIsFreedAtExit) { ExpectCleanExitWithServer("host-display-closed"); }
// The child starts its own server and kills it before it exits.
TEST(NeverClosed, EditorWhoseXServerDiedIsFreedAtExit) { ExpectCleanExit("server-died"); }
// The child kills its server under an editor that the host automates and idles.
TEST(DyingServer, EditorOutlivesItsXServerAndIsClosedCleanly) { ExpectCleanExit("server-killed"); }

// The server dies while the host's window still holds the editor and the
// host automates every parameter, so that each idle repaints. The host never
// touches its own dead connection again; the editor's idles and close must
// not either, and closing the instance and unloading free everything.
void OutliveTheServer(TEffectLibrary& Library, TInstance& I, TXvfbServer& Server) {
  std::atomic<bool> Stop{false};
  std::thread Automation([&] {
    for (int n = 0; !Stop.load(); ++n) {
      I.Effect.SetParameter(n % 12, static_cast<float>(n % 101) / 100);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
  auto Idle = [&](int Times) {
    for (int i = 0; i < Times; ++i) {
      I.Effect.EditIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  Idle(20);
  Server.Stop(SIGKILL);
  Idle(50);
  Stop.store(true);
  Automation.join();
  I.Effect.EditClose();
  Idle(5);
  I.Close();
  EXPECT_TRUE(Library.Unload());
}

// The child's part: open an instance (with its editor, by role), leave it
// open (unless the role closes it after its server died), and let the process end.
TEST(NeverClosedChild, LeavesItsInstanceOpen) {
  const char* Role = std::getenv(kChildRole);
  if (!Role) GTEST_SKIP() << "run by the NeverClosed tests";
  // A host that never unloads the library: it stays loaded until the process ends.
  static TEffectLibrary* const Library = new TEffectLibrary(OMBREL_PLUGIN_PATH);
  TInstance I;
  I.Open(*Library);
  ASSERT_TRUE(I.Process(4));
  if (std::strcmp(Role, "instance") == 0) return;

  const bool ServerDies = std::strcmp(Role, "server-died") == 0 || std::strcmp(Role, "server-killed") == 0;
  std::unique_ptr<TXvfbServer> Server;
  if (ServerDies) {
    Server = std::make_unique<TXvfbServer>();
    ASSERT_FALSE(Server->DisplayName().empty());
    setenv("DISPLAY", Server->DisplayName().c_str(), 1);
  }
  static Display* Host;  // a host's connection stays open until its process ends
  Host = XOpenDisplay(nullptr);
  ASSERT_NE(Host, nullptr);
  const Window Parent = XCreateSimpleWindow(Host, DefaultRootWindow(Host), 0, 0, 360, 330, 0, 0, 0);
  XMapWindow(Host, Parent);
  XSync(Host, False);
  ASSERT_EQ(I.Effect.EditOpen(reinterpret_cast<void*>(Parent)), 1);
  for (int i = 0; i < 3; ++i) {
    XSync(Host, False);
    I.Effect.EditIdle();
  }
  if (std::strcmp(Role, "host-display-closed") == 0) XCloseDisplay(Host);  // the host's window goes with it
  if (std::strcmp(Role, "server-killed") == 0) return OutliveTheServer(*Library, I, *Server);
  if (ServerDies) {
    XCloseDisplay(Host);
    Server->Stop(SIGKILL);
  }
}

}  // namespace
