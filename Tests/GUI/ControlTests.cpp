// Controls, the form's routing and repaint, timers and the pop-up menu, without a display.
#include <gtest/gtest.h>

#include "GUI/Form.h"
#include "GUI/LED.h"
#include "GUI/PopupMenu.h"
#include "GUI/RoundButton.h"
#include "GUI/RoundPanel.h"
#include "GUI/StitchedDial.h"
#include "GUI/StitchedDisplay.h"

namespace {

struct TRecorder : TObject {
  std::vector<TObject*> Senders;
  void Notify(TObject* Sender) { Senders.push_back(Sender); }
  TNotifyEvent Event() { return TNotifyEvent::Bind<&TRecorder::Notify>(this); }
  int Count() const { return static_cast<int>(Senders.size()); }
};

// A strip of Count glyphs, 2 × 2 pixels each, glyph i filled with red = i.
TImageList StripList(int Count) {
  TPixelMap Strip(2 * Count, 2);
  for (int I = 0; I < Count; ++I) Strip.FillRect({2 * I, 0, 2, 2}, MakeColor(I, 0, 0));
  TImageList List;
  List.Add("strip", std::move(Strip), Count);
  return List;
}

class FormTest : public ::testing::Test {
 protected:
  FormTest() {
    Form->SetClientSize(200, 100);
    Form->Repaint();
  }
  ~FormTest() override { delete Form; }

  TStitchedDial* MakeDial(float Min, float Max, TControl* Parent = nullptr) {
    auto* Dial = new TStitchedDial(Form);
    Dial->SetParent(Parent ? Parent : Form);
    Dial->SetBounds(10, 10, 64, 64);
    Dial->SetImageList(&Strips);
    Dial->SetStitchedIndex(0);
    Dial->SetMin(Min);
    Dial->SetMax(Max);
    Dial->OnChange = Changes.Event();
    Form->Repaint();
    return Dial;
  }
  void Click(TMouseButton Button, TPoint P, TShiftState Shift = 0) {
    Form->NativeMouseDown(Button, Shift, P);
    Form->NativeMouseUp(Button, Shift, P);
  }

  TImageList Strips = StripList(65);
  TForm* Form = new TForm(nullptr);
  TRecorder Changes;
};

}  // namespace

TEST_F(FormTest, DialClampsAndReportsOnlyRealChanges) {
  TStitchedDial* Dial = MakeDial(-24, 24);
  struct TCase {
    float Set, Expect;
    bool Changed;
  } Cases[] = {{5, 5, true}, {5, 5, false}, {30, 24, true}, {25, 24, false}, {-100, -24, true}, {-24, -24, false}};
  for (const auto& C : Cases) {
    int Before = Changes.Count();
    Dial->SetValue(C.Set);
    EXPECT_EQ(Dial->Value(), C.Expect) << C.Set;
    EXPECT_EQ(Changes.Count() - Before, C.Changed ? 1 : 0) << C.Set;
  }
  EXPECT_EQ(Changes.Senders.back(), Dial);
}

TEST_F(FormTest, DialGlyphFollowsTheValue) {
  TStitchedDial* Dial = MakeDial(-24, 24);
  // p × 64 rounded to nearest, ties to even: 0.375 of the range is 24 exactly, 0.3828125 is 24.5.
  struct TCase {
    float Value;
    int Glyph;
  } Cases[] = {{-24, 0}, {24, 64}, {0, 32}, {-6, 24}, {-5.625f, 24}, {-5.25f, 25}, {23.9f, 64}};
  for (const auto& C : Cases) {
    Dial->SetValue(C.Value);
    EXPECT_EQ(Dial->GlyphIndex(), C.Glyph) << C.Value;
    Form->Repaint();
    EXPECT_EQ(RedOf(Form->Image().Pixel(11, 11)), C.Glyph) << "painted glyph for " << C.Value;
  }
}

TEST_F(FormTest, DialGestures) {
  TStitchedDial* Dial = MakeDial(-24, 24);  // 48 over a scroll range of 400: 0.12 per pixel
  Dial->SetDefaultValue(2);
  Form->NativeMouseDown(TMouseButton::Left, 0, {40, 60});
  Form->NativeMouseMove(ssLeft, {40, 35});
  EXPECT_FLOAT_EQ(Dial->Value(), 3.0f) << "25 pixels up";
  Form->NativeMouseMove(ssLeft | ssShift, {300, 45});  // dragging goes on outside the dial
  EXPECT_FLOAT_EQ(Dial->Value(), 2.88f) << "10 pixels down, fine";
  Form->NativeMouseUp(TMouseButton::Left, ssLeft, {300, 45});
  Form->NativeMouseMove(0, {40, 10});
  EXPECT_FLOAT_EQ(Dial->Value(), 2.88f) << "no drag after release";
  EXPECT_EQ(Form->FocusedControl(), Dial);

  Form->NativeMouseWheel(0, 2, {40, 40});
  EXPECT_FLOAT_EQ(Dial->Value(), 5.28f) << "two notches of 10 pixels";
  Form->NativeMouseWheel(ssShift, -1, {40, 40});
  EXPECT_FLOAT_EQ(Dial->Value(), 5.16f) << "one fine notch down";
  Form->NativeKeyDown(VirtualKey::End, 0);
  EXPECT_EQ(Dial->Value(), 24);

  Click(TMouseButton::Right, {40, 40});
  EXPECT_EQ(Dial->Value(), 24) << "a right click alone changes nothing";
  int Before = Changes.Count();
  Click(TMouseButton::Right, {40, 40}, ssCtrl);
  EXPECT_EQ(Dial->Value(), 2);
  EXPECT_EQ(Changes.Count(), Before + 1);
}

// What a dial's gestures raise, in order: "begin", "change", "end".
struct TEditLog : TObject {
  std::vector<std::string> Events;
  void Begin(TObject*) { Events.push_back("begin"); }
  void Change(TObject*) { Events.push_back("change"); }
  void End(TObject*) { Events.push_back("end"); }
  void Watch(TStitchedDial& Dial) {
    Dial.OnBeginEdit = TNotifyEvent::Bind<&TEditLog::Begin>(this);
    Dial.OnChange = TNotifyEvent::Bind<&TEditLog::Change>(this);
    Dial.OnEndEdit = TNotifyEvent::Bind<&TEditLog::End>(this);
  }
};

TEST_F(FormTest, DialGesturesAreFramedByBeginAndEndEdit) {
  using TLog = std::vector<std::string>;
  const struct {
    const char* Name;
    void (*Gesture)(TForm& Form);
    TLog Expected;
  } Cases[] = {
      {"drag",
       [](TForm& f) {
         f.NativeMouseDown(TMouseButton::Left, 0, {40, 40});
         f.NativeMouseMove(ssLeft, {40, 30});
         f.NativeMouseMove(ssLeft, {300, 20});
         f.NativeMouseUp(TMouseButton::Left, ssLeft, {300, 20});
       },
       {"begin", "change", "change", "end"}},
      {"press and release",
       [](TForm& f) {
         f.NativeMouseDown(TMouseButton::Left, 0, {40, 40});
         f.NativeMouseUp(TMouseButton::Left, ssLeft, {40, 40});
       },
       {"begin", "end"}},
      {"a right click and Ctrl + right click within a drag",
       [](TForm& f) {
         f.NativeMouseDown(TMouseButton::Left, 0, {40, 40});
         f.NativeMouseDown(TMouseButton::Right, ssLeft | ssCtrl, {40, 40});
         f.NativeMouseUp(TMouseButton::Right, ssLeft | ssRight | ssCtrl, {40, 40});
         f.NativeMouseMove(ssLeft, {40, 30});
         f.NativeMouseUp(TMouseButton::Left, ssLeft, {300, 20});
         f.NativeMouseMove(0, {40, 20});
       },
       {"begin", "change", "change", "end"}},
      {"drag whose capture is lost",
       [](TForm& f) {
         f.NativeMouseDown(TMouseButton::Left, 0, {40, 40});
         f.NativeMouseMove(ssLeft, {40, 30});
         f.NativeCaptureLost();
         f.NativeMouseMove(ssLeft, {40, 20});
         f.NativeMouseUp(TMouseButton::Left, ssLeft, {40, 20});
       },
       {"begin", "change", "end"}},
      {"wheel",
       [](TForm& f) {
         f.NativeMouseWheel(0, 2, {40, 40});
       },
       {"begin", "change", "end"}},
      {"key", [](TForm& f) { f.NativeKeyDown(VirtualKey::End, 0); }, {"begin", "change", "end"}},
      {"key at the end", [](TForm& f) { f.NativeKeyDown(VirtualKey::End, 0); }, {}},
      {"Ctrl + right click",
       [](TForm& f) {
         f.NativeMouseDown(TMouseButton::Right, ssCtrl, {40, 40});
         f.NativeMouseUp(TMouseButton::Right, ssCtrl | ssRight, {40, 40});
       },
       {"begin", "change", "end"}},
  };
  TStitchedDial* Dial = MakeDial(-24, 24);
  Dial->SetDefaultValue(-3);
  TEditLog Log;
  Log.Watch(*Dial);
  for (const auto& c : Cases) {
    Log.Events.clear();
    c.Gesture(*Form);
    EXPECT_EQ(Log.Events, c.Expected) << c.Name;
  }
}

TEST_F(FormTest, RepaintCoversOnlyWhatChanged) {
  auto* Panel = new TRoundPanel(Form);
  Panel->SetParent(Form);
  Panel->SetBounds(100, 20, 80, 70);
  TStitchedDial* Dial = MakeDial(0, 64, Panel);  // one glyph per unit
  EXPECT_TRUE(Form->InvalidAreas().empty());
  Dial->SetValue(0.2f);
  EXPECT_TRUE(Form->InvalidAreas().empty()) << "same glyph, nothing to repaint";
  Dial->SetValue(3);
  EXPECT_EQ(Form->InvalidAreas(), (std::vector<TRect>{{110, 30, 64, 60}})) << "clipped by the panel";
  auto* Display = new TStitchedDisplay(Form);
  Display->SetParent(Form);
  Display->SetBounds(0, 0, 2, 2);
  Display->SetImageList(&Strips);
  Display->SetStitchedIndex(0);
  Form->Repaint();
  Display->SetGlyphIndex(99);
  EXPECT_EQ(Display->GlyphIndex(), 64);
  Form->Repaint();
  Display->SetGlyphIndex(64);
  EXPECT_TRUE(Form->InvalidAreas().empty());
  Display->SetGlyphIndex(-3);
  EXPECT_EQ(Display->GlyphIndex(), 0);
  EXPECT_EQ(Form->InvalidAreas(), (std::vector<TRect>{{0, 0, 2, 2}}));
}

TEST_F(FormTest, ButtonClicksAndRedrawsOnColourChange) {
  auto* Button = new TRoundButton(Form);
  Button->SetParent(Form);
  Button->SetBounds(20, 20, 52, 25);
  Button->SetBorderWidth(2);
  Button->SetRadius(5);
  Button->OnClick = Changes.Event();
  Button->SetButtonColor(MakeColor(0x20, 0x20, 0x20));
  Button->SetBorderColor(clSilver);
  Form->Repaint();
  EXPECT_EQ(Form->Image().Pixel(24, 40), MakeColor(0x20, 0x20, 0x20)) << "body";
  EXPECT_EQ(Form->Image().Pixel(21, 32), clSilver) << "border";
  EXPECT_EQ(Form->Image().Pixel(20, 20), MakeColor(0x40, 0x40, 0x40)) << "the form shows outside the corner";
  Click(TMouseButton::Left, {30, 30});
  EXPECT_EQ(Changes.Count(), 1);
  Form->NativeMouseDown(TMouseButton::Left, 0, {30, 30});
  Form->NativeMouseUp(TMouseButton::Left, 0, {150, 30});
  EXPECT_EQ(Changes.Count(), 1) << "released elsewhere: no click";
  Form->Repaint();
  Button->SetBorderColor(clSilver);
  EXPECT_TRUE(Form->InvalidAreas().empty());
  Button->SetFont({"Times New Roman", 16, clGray, true});
  EXPECT_EQ(Form->InvalidAreas(), (std::vector<TRect>{{20, 20, 52, 25}}));
}

TEST_F(FormTest, LedShowsItsBrightnessAndClicks) {
  auto* Led = new TLED(Form);
  Led->SetParent(Form);
  Led->SetBounds(50, 50, 16, 16);
  Led->OnClick = Changes.Event();
  Form->Repaint();
  int Lit = RedOf(Form->Image().Pixel(58, 60));
  Led->SetBrightness_Percent(10);
  Form->Repaint();
  int Dark = RedOf(Form->Image().Pixel(58, 60));
  EXPECT_GT(Lit, 200);
  EXPECT_LT(Dark, Lit / 2);
  EXPECT_LT(GreenOf(Form->Image().Pixel(58, 60)), Dark / 4) << "a red lamp stays red";
  Click(TMouseButton::Left, {58, 58});
  EXPECT_EQ(Changes.Senders, std::vector<TObject*>{Led});
}

TEST(Timer, FiresOncePerIntervalAndResumesAfterAPause) {
  TTimerList List;
  TTimer Timer(nullptr, List);
  Timer.SetInterval(30);
  TRecorder Ticks;
  Timer.OnTimer = Ticks.Event();
  struct TCase {
    std::int64_t Now;
    int Total;
  } Cases[] = {{1000, 0}, {1029, 0}, {1030, 1}, {1031, 1}, {1060, 2}, {1500, 3}, {1501, 3}, {1530, 4}};
  for (const auto& C : Cases) {
    List.Tick(C.Now);
    EXPECT_EQ(Ticks.Count(), C.Total) << C.Now;
  }
  Timer.SetEnabled(false);
  List.Tick(2000);
  EXPECT_EQ(Ticks.Count(), 4);
}

TEST(PopupMenu, CaptionsAccessKeysAndRadioItems) {
  TPopupMenu Menu(nullptr);
  TMenuItem* Fast = Menu.Add("&Fast", {}, true);
  TMenuItem* Medium = Menu.Add("&Medium", {}, true);
  TMenuItem* Amp = Menu.Add("A&&B", {});
  EXPECT_EQ(Fast->Text(), "Fast");
  EXPECT_EQ(Fast->AccessKey(), 'F');
  EXPECT_EQ(Amp->Text(), "A&B");
  EXPECT_EQ(Amp->AccessKey(), 0);
  Medium->SetChecked(true);
  Fast->SetChecked(true);
  EXPECT_FALSE(Medium->Checked());
  Amp->SetChecked(true);
  EXPECT_TRUE(Fast->Checked()) << "a plain item leaves the radio items alone";
}

TEST_F(FormTest, RightClickOpensTheMenuAndAChoiceRunsAfterItCloses) {
  auto* Display = new TStitchedDisplay(Form);
  Display->SetParent(Form);
  Display->SetBounds(100, 10, 50, 50);
  TPopupMenu Menu(Form);
  TRecorder Opened, Fast, Slow;
  Menu.OnPopup = Opened.Event();
  Menu.Add("&Fast", Fast.Event(), true);
  Menu.Add("&Medium", {}, true);
  TMenuItem* SlowItem = Menu.Add("&Slow", Slow.Event(), true);
  Display->SetPopupMenu(&Menu);

  Click(TMouseButton::Left, {120, 20});
  EXPECT_EQ(Form->OpenMenu(), nullptr) << "left click";
  Click(TMouseButton::Right, {120, 20});
  ASSERT_NE(Form->OpenMenu(), nullptr);
  EXPECT_EQ(Opened.Count(), 1);
  Form->OpenMenu()->NativeKeyDown('S', 0);
  EXPECT_EQ(Slow.Count(), 0) << "the handler runs once the menu is gone";
  Form->Idle();
  EXPECT_EQ(Form->OpenMenu(), nullptr);
  EXPECT_EQ(Slow.Senders, std::vector<TObject*>{SlowItem});

  // clang-format off
  struct TCase {
    const char* Name;
    void (*Act)(TMenuView&);
    int Fast;
  } Cases[] = {
      {"escape", [](TMenuView& V) { V.NativeKeyDown(VirtualKey::Escape, 0); }, 0},
      {"click outside", [](TMenuView& V) { V.NativeMouseDown(TMouseButton::Left, 0, {-5, 3}); }, 0},
      {"keys", [](TMenuView& V) { V.NativeKeyDown(VirtualKey::Down, 0); V.NativeKeyDown(VirtualKey::Return, 0); }, 1},
      {"mouse", [](TMenuView& V) {
         TRect Item = V.ItemArea(0);
         V.NativeMouseMove(0, {Item.Left + 5, Item.Top + 5});
         V.NativeMouseUp(TMouseButton::Left, 0, {Item.Left + 5, Item.Top + 5});
       }, 1},
  };
  // clang-format on
  for (const auto& C : Cases) {
    Fast.Senders.clear();
    Click(TMouseButton::Right, {120, 20});
    C.Act(*Form->OpenMenu());
    Form->Idle();
    EXPECT_EQ(Form->OpenMenu(), nullptr) << C.Name;
    EXPECT_EQ(Fast.Count(), C.Fast) << C.Name;
  }
}
