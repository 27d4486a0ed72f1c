// Our plug-in's editor as a VST 3 view, embedded in a host window of the
// test's on a private Xvfb: its fixed size, its idle from the host's run loop,
// the keys it leaves to the host, and the editor's edits reaching the host as
// begin, perform and end edit: one gesture for a click, one around all the
// values of a drag.
#include <string>
#include <vector>

#include "../XTestScene.h"
#include "PlugFrame.h"
#include "VST3Plugin.h"

using namespace Vst3;

namespace {

const TFUID kClassId = TFUID::FromWords(0x4F4D424C, 0x56535433, 0x918D082D, 0x1125ECF1);
constexpr TSpot kLED{85, 151};
constexpr TSpot kDialRatio{208, 68};
constexpr TParamID kOnOff = 0;
constexpr TParamID kRatio = 5;

using E = TComponentHandler;

// The edits as the host hears them, "begin 5", "perform 5", "end 5".
std::vector<std::string> Named(const std::vector<E::TEdit>& Edits) {
  static const char* const kKinds[] = {"begin ", "perform ", "end "};
  std::vector<std::string> Names;
  for (const E::TEdit& Edit : Edits) Names.push_back(kKinds[Edit.Kind] + std::to_string(Edit.Id));
  return Names;
}

// A gesture on Id: its begin, Performs performs, its end.
std::vector<std::string> Gesture(TParamID Id, std::size_t Performs) {
  std::vector<std::string> Names(Performs, "perform " + std::to_string(Id));
  Names.insert(Names.begin(), "begin " + std::to_string(Id));
  Names.push_back("end " + std::to_string(Id));
  return Names;
}

class OmbrelVST3Editor : public XTestScene {
 protected:
  void SetUp() override {
    XTestScene::SetUp();
    if (IsSkipped()) return;
    Plugin = std::make_unique<TVST3Plugin>(Module, kClassId.Bytes, HostContext);
    View = Plugin->CreateEditorView();
    ASSERT_NE(View, nullptr);
    ASSERT_EQ(View->SetFrame(&Frame), kResultOk);
    Parent = NewHostWindow(20);
  }
  void TearDown() override {
    if (View) View->Release();
    Plugin.reset();
    if (Parent) XDestroyWindow(Host, Parent);
    XTestScene::TearDown();
  }

  bool Attach() {
    return View->Attached(reinterpret_cast<void*>(Parent), kPlatformTypeX11EmbedWindowID) == kResultOk &&
           IdleUntil([&] { return Viewable(Editor()); });
  }
  // The host's run loop: every timer fires.
  void Idle() override {
    XSync(Host, False);
    Frame.FireTimers();
  }
  Window Editor() {
    const std::vector<Window> Kids = Children(Parent);
    return Kids.size() == 1 ? Kids[0] : 0;
  }

  THostContext HostContext;
  TVST3Module Module{OMBREL_VST3_BUNDLE};
  TPlugFrame Frame;
  std::unique_ptr<TVST3Plugin> Plugin;
  IPlugView* View = nullptr;
  Window Parent = 0;
};

TEST_F(OmbrelVST3Editor, EmbedsAtItsFixedSizeAndIdlesOnTheHostsRunLoop) {
  EXPECT_EQ(View->IsPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
  EXPECT_EQ(View->IsPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
  TViewRect Size{};
  ASSERT_EQ(View->GetSize(&Size), kResultOk);
  EXPECT_EQ((std::vector<int>{Size.Left, Size.Top, Size.Right, Size.Bottom}), (std::vector<int>{0, 0, 338, 310}));
  EXPECT_EQ(View->CanResize(), kResultFalse);
  ASSERT_TRUE(Attach());
  Window Root;
  int X, Y;
  unsigned W, H, Border, Depth;
  XGetGeometry(Host, Editor(), &Root, &X, &Y, &W, &H, &Border, &Depth);
  EXPECT_EQ((std::vector<int>{X, Y, int(W), int(H)}), (std::vector<int>{0, 0, 338, 310}));
  ASSERT_EQ(Frame.Timers().size(), 1u);
  EXPECT_EQ(Frame.Timers().begin()->second, 15u);
  EXPECT_EQ(View->OnKeyDown(u'a', 0, 0), kResultFalse) << "the keys stay the host's";
  EXPECT_EQ(View->OnKeyUp(u'a', 0, 0), kResultFalse);
  ASSERT_EQ(View->Removed(), kResultOk);
  EXPECT_TRUE(Frame.Timers().empty());
  EXPECT_TRUE(Children(Parent).empty());
  EXPECT_EQ(Frame.References(), 0u) << "the run loop is given back";
}

// A click on the lamp bypasses the plug-in: the controller shows it, and the host hears of it as one gesture.
TEST_F(OmbrelVST3Editor, AnEditReachesTheHostAsBeginPerformAndEnd) {
  ASSERT_TRUE(Attach());
  MoveTo(Editor(), kLED);
  Button(1, true);
  Button(1, false);
  ASSERT_TRUE(IdleUntil([&] { return HostContext.Handler.Edits().size() >= 3; }));
  const std::vector<E::TEdit>& Edits = HostContext.Handler.Edits();
  ASSERT_EQ(Edits.size(), 3u);
  EXPECT_EQ(Edits[0].Kind, E::ekBegin);
  EXPECT_EQ(Edits[1].Kind, E::ekPerform);
  EXPECT_EQ(Edits[1].Value, 1.0);
  EXPECT_EQ(Edits[2].Kind, E::ekEnd);
  for (const E::TEdit& Edit : Edits) EXPECT_EQ(Edit.Id, kOnOff);
  EXPECT_EQ(Plugin->ParamNormalized(kOnOff), 1.0);
}

// The editor frames a drag with its edit's begin and end: the host hears one gesture around every value.
TEST_F(OmbrelVST3Editor, ADialDragReachesTheHostAsOneGestureAroundItsPerforms) {
  ASSERT_TRUE(Attach());
  const double Before = Plugin->ParamNormalized(kRatio);
  Drag(Editor(), kDialRatio, -40);
  const std::vector<E::TEdit>& Edits = HostContext.Handler.Edits();
  ASSERT_TRUE(IdleUntil([&] { return !Edits.empty() && Named(Edits).back() == "end 5" && Edits.size() > 3; }));
  EXPECT_EQ(Named(Edits), Gesture(kRatio, Edits.size() - 2));
  EXPECT_GT(Edits[Edits.size() - 2].Value, Before) << "the dial went up";
  EXPECT_EQ(Plugin->ParamNormalized(kRatio), Edits[Edits.size() - 2].Value) << "the controller shows the last";
}

}  // namespace
