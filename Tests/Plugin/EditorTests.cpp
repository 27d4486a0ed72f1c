// The editor in a real X server: a private Xvfb, a host window on a connection
// of the test's own, the plug-in's editor opened in it through the dispatcher,
// pixels read back and input driven through XTest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FakeHost.h"
#include "Host/EffectProxy.h"
#include "OmbrelGUI.h"
#include "OmbrelParameters.h"
#include "OmbrelValues.h"

// Last: the Xlib headers it brings define macros (None, Bool, Status) that would clash with the others.
#include "../XTestScene.h"
#include <X11/keysym.h>

namespace {

// Places on the editor, in its coordinates.
constexpr TSpot kUpperPanelBorder{9, 60};
constexpr TSpot kLED{85, 151};
constexpr TSpot kInputBoxBorder{17, 106}, kInputBoxInside{21, 106};
constexpr TSpot kMeterFace{110, 194};
constexpr TSpot kDialInput{48, 68}, kDialRatio{208, 68};

// One plug-in instance with its editor in a host window of its own.
struct TInstance {
  TEffectProxy Effect;
  Window Parent = 0;
  TOmbrelDataModule& Module() const {
    return *static_cast<TOmbrelDataModule*>(static_cast<TBasicVSTModule*>(Effect->User));
  }
  TFmOmbrel& Form() const { return *dynamic_cast<TFmOmbrel*>(Module().EditorForm()); }
  void HostSets(int Index, float Value) const {
    Effect.SetParameter(Index, Module().ParameterProperties().Items(Index).Parameter2VSTParameter(Value));
  }
};

class EditorInX : public XTestScene {
 protected:
  void SetUp() override {
    XTestScene::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(Open(A));
  }
  void TearDown() override {
    for (TInstance* I : {&A, &B}) Close(*I);
    XTestScene::TearDown();
  }

  // A new instance, opened, with its editor shown in a new host window.
  bool Open(TInstance& I) {
    I.Effect = TEffectProxy(CreateVSTEffect<TOmbrelDataModule>(&TFakeHost::Callback));
    I.Effect.Open();
    I.Parent = NewHostWindow(&I == &A ? 20 : 420);  // side by side, so input reaches the one it is meant for
    return OpenEditor(I);
  }
  bool OpenEditor(const TInstance& I) {
    if (I.Effect.EditOpen(reinterpret_cast<void*>(I.Parent)) != 1) return false;
    return IdleUntil([&] { return Viewable(I); });
  }
  void Close(TInstance& I) {
    if (I.Effect) I.Effect.Close();
    if (I.Parent) XDestroyWindow(Host, I.Parent);
    I = {};
  }

  void Idle() override {
    XSync(Host, False);
    for (const TInstance* I : {&A, &B})
      if (I->Effect) I->Effect.EditIdle();
  }

  Window Editor(const TInstance& I) {
    const std::vector<Window> Kids = Children(I.Parent);
    return Kids.size() == 1 ? Kids[0] : 0;
  }
  using XTestScene::Viewable;
  bool Viewable(const TInstance& I) { return Viewable(Editor(I)); }
  TColor Pixel(const TInstance& I, TSpot At) {
    return static_cast<TColor>(Capture(Editor(I), {At.X, At.Y, 1, 1}).at(0)) | 0xFF000000u;
  }
  using XTestScene::MoveTo;
  void MoveTo(const TInstance& I, TSpot At) { MoveTo(Editor(I), At); }
  void Click(unsigned Number) {
    Button(Number, true);
    Button(Number, false);
  }
  void Key(KeySym Sym, bool Press) {
    XTestFakeKeyEvent(Host, XKeysymToKeycode(Host, Sym), Press, CurrentTime);
    Idle();
  }
  using XTestScene::Drag;
  void Drag(const TInstance& I, TSpot At, int DY) { Drag(Editor(I), At, DY); }

  TFakeHost FakeHost;
  TInstance A, B;
};

// One gesture on parameter Index as the host heard it: a begin, the writes, an end.
std::vector<std::string> Framed(int Index, std::size_t Writes) {
  std::vector<std::string> Calls{"begin " + std::to_string(Index)};
  Calls.insert(Calls.end(), Writes, "automate " + std::to_string(Index));
  Calls.push_back("end " + std::to_string(Index));
  return Calls;
}

bool Near(TColor C, int R, int G, int Bl, int Tolerance) {
  return std::abs(RedOf(C) - R) <= Tolerance && std::abs(GreenOf(C) - G) <= Tolerance &&
         std::abs(BlueOf(C) - Bl) <= Tolerance;
}

}  // namespace

TEST_F(EditorInX, ShowsItsLayoutAt338By310InTheHostWindow) {
  const Window W = Editor(A);
  ASSERT_NE(W, 0u);
  Window Root;
  int X, Y;
  unsigned Width, Height, Border, Depth;
  XGetGeometry(Host, W, &Root, &X, &Y, &Width, &Height, &Border, &Depth);
  EXPECT_EQ((std::vector<int>{X, Y, int(Width), int(Height)}), (std::vector<int>{0, 0, 338, 310}));
  const ERect* Rect = A.Effect.EditRect();
  ASSERT_NE(Rect, nullptr);
  EXPECT_EQ((std::vector<int>{Rect->Right, Rect->Bottom}), (std::vector<int>{338, 310}));

  EXPECT_TRUE(Near(Pixel(A, kUpperPanelBorder), 0x80, 0x80, 0x80, 0x30)) << "the gray panel border";
  const TColor Lamp = Pixel(A, kLED);
  EXPECT_TRUE(RedOf(Lamp) > 160 && GreenOf(Lamp) < 120 && BlueOf(Lamp) < 120) << std::hex << Lamp;
  EXPECT_TRUE(Near(Pixel(A, kInputBoxBorder), 0x33, 0x33, 0x33, 0x18)) << "the value box's border";
  EXPECT_TRUE(Near(Pixel(A, kInputBoxInside), 0x11, 0x11, 0x11, 0x04)) << "the value box's read-out";
  const TColor Face = Pixel(A, kMeterFace);
  EXPECT_TRUE(RedOf(Face) > 150 && GreenOf(Face) > 150) << "the lit meter face, " << std::hex << Face;
}

TEST_F(EditorInX, DraggingTheRatioDialAutomatesRatio) {
  FakeHost.Calls.clear();
  Drag(A, kDialRatio, -40);
  ASSERT_TRUE(IdleUntil([&] { return FakeHost.Last(amAutomate) != nullptr; }));
  EXPECT_EQ(FakeHost.Last(amAutomate)->Index, kParamRatio);
  EXPECT_GT(A.Module().GetParameter(kParamRatio), 10);
  EXPECT_EQ(A.Form().LbRatioValue->Caption(), "1 : " + ValueText(A.Module().GetParameter(kParamRatio)));
}

// Every gesture that moves a dial reaches the host as a begin, its writes and an end.
TEST_F(EditorInX, EachGestureOnADialIsFramedByBeginAndEndEdit) {
  const struct {
    const char* Name;
    std::function<void()> Gesture;
  } Gestures[] = {{"drag", [this] { Drag(A, kDialInput, -20); }},
                  {"wheel",
                   [this] {
                     MoveTo(A, kDialInput);
                     Click(4);
                   }},
                  {"Ctrl + right click", [this] {
                     MoveTo(A, kDialInput);
                     Key(XK_Control_L, true);
                     Click(3);
                     Key(XK_Control_L, false);
                   }}};
  for (const auto& g : Gestures) {
    A.HostSets(kParamInput, 6);
    ASSERT_TRUE(IdleUntil([&] { return A.Form().DialInput->Value() == 6; }));
    FakeHost.Calls.clear();
    g.Gesture();
    ASSERT_TRUE(IdleUntil([&] { return FakeHost.Count(amEndEdit) > 0; })) << g.Name;
    const std::size_t Writes = static_cast<std::size_t>(FakeHost.Count(amAutomate));
    EXPECT_GE(Writes, 1u) << g.Name;
    EXPECT_EQ(FakeHost.Edits(), Framed(kParamInput, Writes)) << g.Name;
    EXPECT_NE(A.Module().GetParameter(kParamInput), 6) << g.Name;
  }
}

// The host's window goes away under a drag, or the host closes the editor mid-drag: the edit ends all the same.
TEST_F(EditorInX, ADragCutShortByTheWindowEndsItsEdit) {
  const struct {
    const char* Name;
    std::function<void()> CutShort;
  } Cases[] = {{"host window unmapped", [this] { XUnmapWindow(Host, A.Parent); }},
               {"editor closed", [this] { A.Effect.EditClose(); }}};
  for (const auto& c : Cases) {
    FakeHost.Calls.clear();
    MoveTo(A, kDialRatio);
    Button(1, true);
    MoveTo(Editor(A), kDialRatio, -20);
    ASSERT_TRUE(IdleUntil([&] { return FakeHost.Count(amAutomate) > 0; })) << c.Name;
    c.CutShort();
    EXPECT_TRUE(IdleUntil([&] { return FakeHost.Count(amEndEdit) > 0; })) << c.Name;
    Button(1, false);
    Idle();
    EXPECT_EQ(FakeHost.Edits(), Framed(kParamRatio, static_cast<std::size_t>(FakeHost.Count(amAutomate)))) << c.Name;
    XMapWindow(Host, A.Parent);
    if (!A.Module().EditorForm()) {
      ASSERT_TRUE(OpenEditor(A));
    }
    ASSERT_TRUE(IdleUntil([&] { return Viewable(A); })) << c.Name;
  }
}

TEST_F(EditorInX, ClickingTheLampTogglesOnOff) {
  MoveTo(A, kLED);
  Click(1);
  ASSERT_TRUE(IdleUntil([&] { return A.Module().GetParameter(kParamOnOff) == 1; }));
  EXPECT_TRUE(IdleUntil([&] { return RedOf(Pixel(A, kLED)) < 160; })) << "the lamp goes dark";
  Click(1);
  EXPECT_TRUE(IdleUntil([&] { return A.Module().GetParameter(kParamOnOff) == 0; }));
}

TEST_F(EditorInX, RightClickOnTheMeterOpensTheSpeedMenu) {
  MoveTo(A, kMeterFace);
  Click(3);
  ASSERT_TRUE(IdleUntil([&] { return A.Form().OpenMenu() != nullptr; }));
  EXPECT_TRUE(A.Form().MIMedium->Checked());
  Key(XK_s, true);
  Key(XK_s, false);
  EXPECT_TRUE(IdleUntil([&] { return A.Module().GetParameter(kParamVUMeterSpeed) == 500; }));
  EXPECT_EQ(A.Module().LevelFallOff_ms(), 500);
}

TEST_F(EditorInX, CtrlRightClickReturnsADialToItsDefault) {
  A.HostSets(kParamInput, 6);
  ASSERT_TRUE(IdleUntil([&] { return A.Form().DialInput->Value() == 6; }));
  MoveTo(A, kDialInput);
  Key(XK_Control_L, true);
  Click(3);
  Key(XK_Control_L, false);
  EXPECT_TRUE(IdleUntil([&] { return A.Module().GetParameter(kParamInput) == 0; }));
  EXPECT_EQ(A.Form().LbInputValue->Caption(), "0.0 dB");
  EXPECT_EQ(A.Form().OpenMenu(), nullptr);
}

// The keyboard is the host's (the plug-in wants no keys): with the host's
// window focused, keys pressed with the pointer over the editor, before and
// after a click on a knob, all reach that window, presses and releases, and
// no knob moves on them.
TEST_F(EditorInX, KeysReachTheHostWindowAndMoveNoKnob) {
  XSelectInput(Host, A.Parent, KeyPressMask | KeyReleaseMask);
  XSetInputFocus(Host, A.Parent, RevertToParent, CurrentTime);
  const std::vector<KeySym> Keys{XK_space, XK_Up, XK_Right, XK_Page_Up, XK_Home, XK_End, XK_a};
  const int KeyCount = static_cast<int>(Keys.size());
  for (KeySym Sym : Keys) ASSERT_NE(XKeysymToKeycode(Host, Sym), 0) << "no key for " << XKeysymToString(Sym);
  const float RatioDial = A.Form().DialRatio->Value();
  // Presses and releases every key once; answers how many presses and releases reached the host's window.
  auto KeysAtTheHost = [&] {
    for (KeySym Sym : Keys) {
      Key(Sym, true);
      Key(Sym, false);
    }
    std::vector<int> Arrived{0, 0};
    IdleUntil([&] {
      for (XEvent Event; XCheckWindowEvent(Host, A.Parent, KeyPressMask | KeyReleaseMask, &Event);)
        ++Arrived[Event.type == KeyPress ? 0 : 1];
      return Arrived == std::vector<int>{KeyCount, KeyCount};
    });
    return Arrived;
  };
  const std::vector<int> All{KeyCount, KeyCount};

  MoveTo(A, kDialRatio);
  EXPECT_EQ(KeysAtTheHost(), All) << "presses, releases with the pointer over the editor";
  Click(1);
  EXPECT_EQ(KeysAtTheHost(), All) << "presses, releases after a click on the Ratio knob";
  Window Focus;
  int Revert;
  XGetInputFocus(Host, &Focus, &Revert);
  EXPECT_EQ(Focus, A.Parent) << "the host's window keeps the input focus";
  EXPECT_EQ(A.Form().DialRatio->Value(), RatioDial);
  EXPECT_EQ(A.Module().GetParameter(kParamRatio), 10);
}

TEST_F(EditorInX, HostAutomationMovesTheInputDialAndItsText) {
  FakeHost.Calls.clear();
  A.HostSets(kParamInput, 6);
  ASSERT_TRUE(IdleUntil([&] { return A.Form().LbInputValue->Caption() == "6.0 dB"; }));
  EXPECT_EQ(A.Form().DialInput->Value(), 6);
  EXPECT_EQ(FakeHost.Count(amAutomate), 0) << "not written back";
}

// The host's automation thread changes "Input" while the editor's thread idles.
TEST_F(EditorInX, AutomationFromAnotherThreadEndsShownOnTheEditor) {
  std::atomic<bool> Done = false;
  std::thread Automation([&] {
    for (int i = 0; i < 5000; ++i) A.HostSets(kParamInput, static_cast<float>(i % 48 - 24));
    A.HostSets(kParamInput, 12);
    Done = true;
  });
  while (!Done) Idle();
  Automation.join();
  ASSERT_TRUE(IdleUntil([&] { return A.Form().LbInputValue->Caption() == "12.0 dB"; }));
  EXPECT_EQ(A.Form().DialInput->Value(), 12);
}

TEST_F(EditorInX, ReopensAfterClosingAndLeavesNoWindowBehind) {
  A.Effect.EditClose();
  EXPECT_TRUE(Children(A.Parent).empty());
  ASSERT_TRUE(OpenEditor(A));
  EXPECT_TRUE(IdleUntil([&] { return Near(Pixel(A, kInputBoxInside), 0x11, 0x11, 0x11, 0x04); }));
  A.Effect.Close();
  EXPECT_TRUE(Children(A.Parent).empty()) << "closing the module with its editor open frees the window";
}

TEST_F(EditorInX, TwoInstancesShowTheirOwnEditors) {
  ASSERT_TRUE(Open(B));
  B.HostSets(kParamInput, -6);
  EXPECT_TRUE(IdleUntil([&] { return B.Form().LbInputValue->Caption() == "-6.0 dB"; }));
  EXPECT_EQ(A.Form().LbInputValue->Caption(), "0.0 dB");
  Drag(A, kDialRatio, -40);
  EXPECT_TRUE(IdleUntil([&] { return A.Module().GetParameter(kParamRatio) > 10; }));
  EXPECT_EQ(B.Module().GetParameter(kParamRatio), 10);
  Close(B);
  EXPECT_TRUE(Viewable(A));
}
