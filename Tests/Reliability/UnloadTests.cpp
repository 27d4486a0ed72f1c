// Loading and unloading the Release library as hosts that unload unused
// plug-ins and scanners that load each plug-in once do: dlopen, VSTPluginMain,
// effOpen, effClose and dlclose, 1000 times, with and without an editor opened
// each time, leave the resident size and the heap flat. The library carries its
// own C++ runtime only in the Release build, so only there can its load-time
// allocations show.
//
// OMBREL_UNLOAD_CYCLES sets the cycle count (default 1000).
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>

#include "../XvfbServer.h"
#include "Host/EffectLibrary.h"
#include "ProcessReadings.h"

// Xlib's headers come last: their macros (None, Bool, ExitStatus) would clash with the others.
#include <X11/Xlib.h>

namespace {

constexpr long kMiB = 1024 * 1024;

TVstIntPtr VST_CALL HostCallback(TVSTEffect*, TVstInt32 Opcode, TVstInt32, TVstIntPtr, void*, float) {
  return Opcode == amVersion ? 2400 : 0;
}

// The bytes malloc has handed out and not had back, in every arena.
long HeapBytes() {
  const struct mallinfo2 Info = mallinfo2();
  return static_cast<long>(Info.uordblks + Info.hblkhd);
}

class Unload : public ::testing::Test {
 protected:
  // One load of the library with one instance; Parent, if not 0, gets the
  // instance's editor for a few idles. False when a step fails; a library
  // that does not load or gives no instance throws.
  bool LoadAndUnload(Window Parent = 0) {
    TEffectLibrary Library(OMBREL_PLUGIN_PATH);
    TEffectProxy Effect = Library.CreateEffect(&HostCallback);
    bool Done = true;
    Effect.Open();
    if (Parent) {
      Done = Effect.EditOpen(reinterpret_cast<void*>(Parent)) == 1;
      for (int i = 0; i < 3; ++i) Effect.EditIdle();
      Effect.EditClose();
    }
    Done = Effect.Close() == 1 && Done;
    // The library must really go: one that stayed loaded would hide its residue.
    return Library.Unload() && !TEffectLibrary::IsLoaded(OMBREL_PLUGIN_PATH) && Done;
  }

  void ExpectFlatOverCycles(const char* What, Window Parent = 0) {
    const long Count = CountSetting("OMBREL_UNLOAD_CYCLES", 1000);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(LoadAndUnload(Parent));  // warm-up: the host's own lazy state
    const long ResidentBefore = ResidentBytes(), HeapBefore = HeapBytes();
    for (long i = 0; i < Count; ++i) ASSERT_TRUE(LoadAndUnload(Parent)) << "cycle " << i;
    const long ResidentGrowth = ResidentBytes() - ResidentBefore, HeapGrowth = HeapBytes() - HeapBefore;
    std::printf("%s: %ld load cycles, resident %+ld kB, heap %+ld bytes\n", What, Count, ResidentGrowth / 1024,
                HeapGrowth);
    EXPECT_LT(ResidentGrowth, kMiB);
    EXPECT_LT(HeapGrowth, 16 * Count) << "bytes left on the heap by each load";
  }
};

TEST_F(Unload, LoadCyclesLeaveTheResidentSizeAndHeapFlat) { ExpectFlatOverCycles("instance"); }

TEST_F(Unload, LoadCyclesWithAnEditorLeaveTheResidentSizeAndHeapFlat) {
  TXvfbServer Server;
  Display* Host = Server.DisplayName().empty() ? nullptr : XOpenDisplay(Server.DisplayName().c_str());
  if (!Host) GTEST_SKIP() << "Xvfb could not start";
  setenv("DISPLAY", Server.DisplayName().c_str(), 1);
  const Window Parent = XCreateSimpleWindow(Host, DefaultRootWindow(Host), 0, 0, 360, 330, 0, 0, 0);
  XMapWindow(Host, Parent);
  XSync(Host, False);
  ExpectFlatOverCycles("editor", Parent);
  XDestroyWindow(Host, Parent);
  XCloseDisplay(Host);
}

}  // namespace
