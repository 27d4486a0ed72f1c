// The kit in a real X server: a private Xvfb, a "host" window on a connection
// of the test's own, the form embedded in it, pixels read back and input
// driven through XTest.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GUI/Form.h"
#include "GUI/PopupMenu.h"
#include "GUI/RoundButton.h"
#include "GUI/StitchedDial.h"
#include "../XvfbServer.h"

// Xlib's headers come last: their macros (None, Bool, Status) would clash with the others.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

struct TRecorder : TObject {
  int Count = 0;
  void Notify(TObject*) { ++Count; }
  TNotifyEvent Event() { return TNotifyEvent::Bind<&TRecorder::Notify>(this); }
};

class X11Test : public ::testing::Test {
 protected:
  // A private Xvfb for the suite, with DISPLAY pointing at it.
  static void SetUpTestSuite() {
    Server = new TXvfbServer;
    DisplayName = Server->DisplayName();
    if (!DisplayName.empty()) setenv("DISPLAY", DisplayName.c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete Server;
    Server = nullptr;
  }

  void SetUp() override {
    if (DisplayName.empty() || !(Host = XOpenDisplay(DisplayName.c_str()))) GTEST_SKIP() << "Xvfb could not start";
    int Event, Error, Major, Minor;
    ASSERT_TRUE(XTestQueryExtension(Host, &Event, &Error, &Major, &Minor));
    Parent = XCreateSimpleWindow(Host, DefaultRootWindow(Host), 30, 40, 400, 350, 0, 0, 0);
    XMapWindow(Host, Parent);
    XSync(Host, False);
    Form = new TForm(nullptr);
    Form->SetClientSize(338, 310);
  }
  void TearDown() override {
    delete Form;
    if (Host) {
      XDestroyWindow(Host, Parent);
      XCloseDisplay(Host);
    }
  }

  // Pumps the form until Done holds; bounded, so a lost event fails instead of hanging.
  template <typename TDone>
  bool IdleUntil(TDone Done) {
    for (int I = 0; I < 200; ++I) {
      XSync(Host, False);
      Form->Idle();
      if (Done()) return true;
      usleep(2000);
    }
    return false;
  }
  TColor ReadPixel(Window W, int X, int Y) {
    XImage* Image = XGetImage(Host, W, X, Y, 1, 1, AllPlanes, ZPixmap);
    TColor C = static_cast<TColor>(XGetPixel(Image, 0, 0)) | 0xFF000000u;
    XDestroyImage(Image);
    return C;
  }
  Window Child() const { return static_cast<Window>(Form->NativeWindow()->Handle()); }
  void MoveTo(int X, int Y) {  // in the form's coordinates
    int RX, RY;
    Window Unused;
    XTranslateCoordinates(Host, Child(), DefaultRootWindow(Host), X, Y, &RX, &RY, &Unused);
    XTestFakeMotionEvent(Host, 0, RX, RY, CurrentTime);
  }
  void Button(unsigned Number, bool Press) { XTestFakeButtonEvent(Host, Number, Press, CurrentTime); }
  void Key(KeySym Sym, bool Press) { XTestFakeKeyEvent(Host, XKeysymToKeycode(Host, Sym), Press, CurrentTime); }

  static inline TXvfbServer* Server = nullptr;
  static inline std::string DisplayName;
  Display* Host = nullptr;
  Window Parent = 0;
  TForm* Form = nullptr;
};

}  // namespace

TEST_F(X11Test, EmbedsPaintsAndTakesInput) {
  auto* Bt = new TRoundButton(Form);
  Bt->SetParent(Form);
  Bt->SetBounds(20, 20, 52, 25);
  Bt->SetButtonColor(MakeColor(0x20, 0x80, 0x20));
  TRecorder Clicks;
  Bt->OnClick = Clicks.Event();
  auto* Dial = new TStitchedDial(Form);
  Dial->SetParent(Form);
  Dial->SetBounds(100, 100, 64, 64);
  Dial->SetMin(0);
  Dial->SetMax(100);
  Form->ShowInParent(Parent);
  Form->Idle();

  Window Root, ParentOfChild, *Children = nullptr;
  unsigned Count = 0;
  XQueryTree(Host, Child(), &Root, &ParentOfChild, &Children, &Count);
  if (Children) XFree(Children);
  EXPECT_EQ(ParentOfChild, Parent);
  int X, Y;
  unsigned W, H, Border, Depth;
  XGetGeometry(Host, Child(), &Root, &X, &Y, &W, &H, &Border, &Depth);
  EXPECT_EQ((std::vector<unsigned>{W, H}), (std::vector<unsigned>{338, 310}));
  XWindowAttributes Attributes;
  ASSERT_TRUE(IdleUntil(
      [&] { return XGetWindowAttributes(Host, Child(), &Attributes) && Attributes.map_state == IsViewable; }));

  EXPECT_EQ(ReadPixel(Child(), 5, 5), MakeColor(0x40, 0x40, 0x40)) << "form colour";
  EXPECT_EQ(ReadPixel(Child(), 30, 40), MakeColor(0x20, 0x80, 0x20)) << "button body";

  MoveTo(40, 30);
  Button(1, true);
  Button(1, false);
  EXPECT_TRUE(IdleUntil([&] { return Clicks.Count == 1; })) << "XTest click reaches OnClick";

  MoveTo(130, 150);
  Button(1, true);
  MoveTo(130, 110);
  Button(1, false);
  EXPECT_TRUE(IdleUntil([&] { return Dial->Value() == 10; })) << "40 pixels up over a range of 400: a tenth";
  Window Focus;
  int Revert;
  XGetInputFocus(Host, &Focus, &Revert);
  EXPECT_NE(Focus, Child()) << "a click leaves the input focus where it was";
  Key(XK_Up, true);
  Key(XK_Up, false);
  XSync(Host, False);
  Form->Idle();
  EXPECT_EQ(Dial->Value(), 10) << "the keyboard is not ours: no key reaches the dial";
}

TEST_F(X11Test, PopupMenuOpensOnRightClickAndTakesItsAccessKey) {
  TPopupMenu Menu(Form);
  TRecorder Fast, Slow;
  Menu.Add("&Fast", Fast.Event(), true);
  Menu.Add("&Medium", {}, true)->SetChecked(true);
  Menu.Add("&Slow", Slow.Event(), true);
  Form->SetPopupMenu(&Menu);
  Form->ShowInParent(Parent);
  XWindowAttributes Attributes;
  ASSERT_TRUE(IdleUntil(
      [&] { return XGetWindowAttributes(Host, Child(), &Attributes) && Attributes.map_state == IsViewable; }));

  MoveTo(50, 60);
  Button(3, true);
  Button(3, false);
  ASSERT_TRUE(IdleUntil([&] { return Form->OpenMenu() != nullptr; }));
  // The menu's window shows the view's picture at the click, on the screen.
  int RX, RY;
  Window Unused;
  XTranslateCoordinates(Host, Child(), DefaultRootWindow(Host), 50, 60, &RX, &RY, &Unused);
  TRect Item = Form->OpenMenu()->ItemArea(1);
  TColor Expected = Form->OpenMenu()->Image().Pixel(Item.Left + 3, Item.Top + 3);
  EXPECT_EQ(ReadPixel(DefaultRootWindow(Host), RX + Item.Left + 3, RY + Item.Top + 3), Expected);

  Key(XK_s, true);
  Key(XK_s, false);
  EXPECT_TRUE(IdleUntil([&] { return Slow.Count == 1 && !Form->OpenMenu(); }));
  EXPECT_EQ(Fast.Count, 0);

  Button(3, true);  // the grab is gone: the form gets the next right click again
  Button(3, false);
  EXPECT_TRUE(IdleUntil([&] { return Form->OpenMenu() != nullptr; }));
  Button(1, true);
  Button(1, false);
  MoveTo(300, 300);
  Button(1, true);
  Button(1, false);
  EXPECT_TRUE(IdleUntil([&] { return !Form->OpenMenu(); })) << "a click elsewhere closes it";
  EXPECT_EQ(Fast.Count + Slow.Count, 1);
}

TEST_F(X11Test, ClosingLeavesNothingBehindAndABadParentIsRefused) {
  Form->ShowInParent(Parent);
  Form->Idle();
  delete Form;
  Form = nullptr;
  Window Root, Up, *Children = nullptr;
  unsigned Count = 0;
  XQueryTree(Host, Parent, &Root, &Up, &Children, &Count);
  if (Children) XFree(Children);
  EXPECT_EQ(Count, 0u);
  TForm Orphan(nullptr);
  Orphan.SetClientSize(10, 10);
  EXPECT_THROW(Orphan.ShowInParent(0x7FFFFFF), EGraphicError);
}
