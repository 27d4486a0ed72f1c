// The editor-thread check: an editor entry on another thread than the one that
// opened the editor is reported on standard error, once per kind of entry and
// opening, and runs all the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "FakeEditorForm.h"
#include "ModuleFixture.h"
#include "VST/ThreadCheck.h"

namespace {

// Two addresses that stand for two modules.
int ModuleA = 0, ModuleB = 0;

template <typename TWork>
void OnOtherThread(TWork Work) {
  std::thread(Work).join();
}

// What standard error receives while Work runs.
template <typename TWork>
std::string StandardError(TWork Work) {
  testing::internal::CaptureStderr();
  Work();
  return testing::internal::GetCapturedStderr();
}

long Lines(const std::string& Text) { return std::count(Text.begin(), Text.end(), '\n'); }

class ThreadCheckTests : public ::testing::Test {
 protected:
  TEditorThreadCheck EditorThreads;
};

TEST_F(ThreadCheckTests, EntriesOnTheOpeningThreadAreQuiet) {
  EditorThreads.Opened(&ModuleA);
  EXPECT_EQ(StandardError([&] {
              EditorThreads.Check(&ModuleA, effEditIdle);
              EditorThreads.Check(&ModuleA, effEditGetRect);
              EditorThreads.Check(&ModuleA, effEditClose);
            }),
            "");
}

// A host that idles from another thread at every tick reports each kind once.
TEST_F(ThreadCheckTests, AnotherThreadIsReportedOncePerKindOfEntry) {
  EditorThreads.Opened(&ModuleA);
  const std::string Report = StandardError([&] {
    OnOtherThread([&] {
      for (int Tick = 0; Tick < 100; ++Tick) EditorThreads.Check(&ModuleA, effEditIdle);
      EditorThreads.Check(&ModuleA, effEditTop);
      EditorThreads.Check(&ModuleA, effEditTop);
    });
  });
  EXPECT_EQ(Lines(Report), 2) << Report;
  EXPECT_NE(Report.find("effEditIdle came on another thread"), std::string::npos) << Report;
  EXPECT_NE(Report.find("effEditTop came on another thread"), std::string::npos) << Report;
}

// Before the editor opens (effEditGetRect may come first, from anywhere) and after it closes, no thread is its own.
TEST_F(ThreadCheckTests, OnlyAnOpenEditorHasAThread) {
  EXPECT_EQ(StandardError([&] { OnOtherThread([&] { EditorThreads.Check(&ModuleA, effEditGetRect); }); }), "");
  EditorThreads.Opened(&ModuleA);
  EditorThreads.Closed(&ModuleA);
  EXPECT_EQ(StandardError([&] { OnOtherThread([&] { EditorThreads.Check(&ModuleA, effEditIdle); }); }), "");
}

// Each opening starts afresh: its thread is the editor's and every kind may be reported again.
TEST_F(ThreadCheckTests, OpeningAgainTakesTheNewThreadAndReportsAgain) {
  EditorThreads.Opened(&ModuleA);
  EXPECT_EQ(Lines(StandardError([&] { OnOtherThread([&] { EditorThreads.Check(&ModuleA, effEditIdle); }); })), 1);
  OnOtherThread([&] { EditorThreads.Opened(&ModuleA); });
  EXPECT_EQ(Lines(StandardError([&] { EditorThreads.Check(&ModuleA, effEditIdle); })), 1);
  EXPECT_EQ(StandardError([&] { EditorThreads.Check(&ModuleA, effEditIdle); }), "");
}

TEST_F(ThreadCheckTests, EachModuleHasItsOwnEditorThread) {
  EditorThreads.Opened(&ModuleA);
  std::string Report;
  OnOtherThread([&] {
    EditorThreads.Opened(&ModuleB);
    Report = StandardError([&] {
      EditorThreads.Check(&ModuleB, effEditIdle);
      EditorThreads.Check(&ModuleA, effEditIdle);
    });
  });
  EXPECT_EQ(Lines(Report), 1) << Report;
  char Address[32];
  std::snprintf(Address, sizeof(Address), "%p", static_cast<const void*>(&ModuleA));
  EXPECT_NE(Report.find(Address), std::string::npos) << Report;
}

// The module's editor entries, in builds that check their thread.
class EditorThreadEntries : public ModuleFixture {
 protected:
  void SetUp() override {
#ifndef OMBREL_CHECK_THREADS
    GTEST_SKIP() << "the editor entries check their thread only in debug and test builds";
#endif
    ModuleFixture::SetUp();
    TFakeEditorForm::Reset();
    TEffFlags Flags = Module().Flags();
    Flags.Include(effFlagsHasEditor);
    Module().SetFlags(Flags);
    Module().SetKeysRequired(true);
    Module().SetEditorFormClass(TFakeEditorForm::Class());
  }
  TVstIntPtr Open() { return Effect.EditOpen(reinterpret_cast<void*>(std::uintptr_t{42})); }
  bool Idled() const {
    return std::find(TFakeEditorForm::Log.begin(), TFakeEditorForm::Log.end(), "idle") != TFakeEditorForm::Log.end();
  }
};

// The idle still runs: the check reports and refuses nothing.
TEST_F(EditorThreadEntries, IdleFromAnotherThreadIsReportedAndRuns) {
  ASSERT_EQ(Open(), 1);
  const std::string Report = StandardError([&] { OnOtherThread([&] { Effect.EditIdle(); }); });
  EXPECT_EQ(Lines(Report), 1) << Report;
  EXPECT_NE(Report.find("effEditIdle came on another thread"), std::string::npos) << Report;
  EXPECT_TRUE(Idled());
}

TEST_F(EditorThreadEntries, IdleFromTheOpeningThreadIsQuiet) {
  ASSERT_EQ(Open(), 1);
  EXPECT_EQ(StandardError([&] { Effect.EditIdle(); }), "");
  EXPECT_TRUE(Idled());
}

TEST_F(EditorThreadEntries, EveryEditorEntryIsChecked) {
  const struct {
    TDispatcherOpcode Entry;
    const char* Name;
  } Cases[] = {{effEditIdle, "effEditIdle"},
               {effEditGetRect, "effEditGetRect"},
               {effEditKeyDown, "effEditKeyDown"},
               {effEditKeyUp, "effEditKeyUp"},
               {effEditTop, "effEditTop"},
               {effEditSleep, "effEditSleep"},
               {effSetEditKnobMode, "effSetEditKnobMode"},
               {effEditClose, "effEditClose"}};
  ERect* Rect = nullptr;
  for (const auto& Case : Cases) {
    ASSERT_EQ(Open(), 1);
    const std::string Report =
        StandardError([&] { OnOtherThread([&] { Effect.Dispatch(Case.Entry, 'a', 0, &Rect); }); });
    EXPECT_EQ(Lines(Report), 1) << Case.Name << ": " << Report;
    EXPECT_EQ(Report.rfind(std::string("editor thread check: ") + Case.Name + " came", 0), 0u) << Report;
  }
}

// Before effEditOpen the rectangle may be asked for from anywhere; after effEditClose the editor has no thread.
TEST_F(EditorThreadEntries, NoEditorNoReport) {
  ERect* Rect = nullptr;
  EXPECT_EQ(StandardError([&] { OnOtherThread([&] { Effect.Dispatch(effEditGetRect, 0, 0, &Rect); }); }), "");
  ASSERT_EQ(Open(), 1);
  Effect.EditClose();
  EXPECT_EQ(StandardError([&] { OnOtherThread([&] { Effect.EditIdle(); }); }), "");
}

}  // namespace
