// A fixture for windows of ours in a real X server: a private Xvfb for the
// suite, a host connection of the test's own with XTest, and what tests do
// there: host windows, the window tree, pixels read back, the pointer driven,
// idling until something shows. The test above says what one idle is.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "XvfbServer.h"

// Xlib's headers come last: their macros (None, Bool, Status) would clash with the others.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

// Places on a window, in its coordinates.
struct TSpot {
  int X, Y;
};
struct TArea {
  int Left, Top, Width, Height;
};
// A window's pixels as 0xRRGGBB, row by row.
using TPixels = std::vector<unsigned long>;

class XTestScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Server = new TXvfbServer;
    if (!Server->DisplayName().empty()) setenv("DISPLAY", Server->DisplayName().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete Server;
    Server = nullptr;
  }

  // Connects the host, or skips the test where Xvfb could not start.
  void SetUp() override {
    if (Server->DisplayName().empty() || !(Host = XOpenDisplay(Server->DisplayName().c_str())))
      GTEST_SKIP() << "Xvfb could not start";
    int Event, Error, Major, Minor;
    ASSERT_TRUE(XTestQueryExtension(Host, &Event, &Error, &Major, &Minor));
  }
  void TearDown() override {
    if (Host) XCloseDisplay(Host);
  }

  // One round of the event loop: the host's requests flushed, the windows under test idled.
  virtual void Idle() = 0;
  // Idles until Done holds; bounded, so a lost event fails instead of hanging.
  template <typename TDone>
  bool IdleUntil(TDone Done) {
    for (int i = 0; i < 500; ++i) {
      Idle();
      if (Done()) return true;
      usleep(2000);
    }
    return false;
  }

  // A mapped top-level window of the host's, room for an editor, Left pixels from the screen's edge.
  Window NewHostWindow(int Left) {
    const Window W = XCreateSimpleWindow(Host, DefaultRootWindow(Host), Left, 40, 360, 330, 0, 0, 0);
    XMapWindow(Host, W);
    XSync(Host, False);
    return W;
  }
  std::vector<Window> Children(Window W) {
    XSync(Host, False);
    Window Root, ParentOfW, *List = nullptr;
    unsigned Count = 0;
    XQueryTree(Host, W, &Root, &ParentOfW, &List, &Count);
    std::vector<Window> Result(List, List + Count);
    if (List) XFree(List);
    return Result;
  }
  bool Viewable(Window W) {
    XWindowAttributes Attributes;
    return W && XGetWindowAttributes(Host, W, &Attributes) && Attributes.map_state == IsViewable;
  }
  // The pixels of an area of W; none when W cannot be read.
  TPixels Capture(Window W, const TArea& A) {
    XSync(Host, False);
    TPixels Pixels;
    XImage* Image = XGetImage(Host, W, A.Left, A.Top, A.Width, A.Height, AllPlanes, ZPixmap);
    if (!Image) return Pixels;
    for (int y = 0; y < A.Height; ++y)
      for (int x = 0; x < A.Width; ++x) Pixels.push_back(XGetPixel(Image, x, y) & 0xFFFFFF);
    XDestroyImage(Image);
    return Pixels;
  }

  // The pointer to a spot of W, DY pixels below it.
  void MoveTo(Window W, TSpot At, int DY = 0) {
    int RX, RY;
    Window Unused;
    XTranslateCoordinates(Host, W, DefaultRootWindow(Host), At.X, At.Y + DY, &RX, &RY, &Unused);
    XTestFakeMotionEvent(Host, 0, RX, RY, CurrentTime);
    Idle();
  }
  void Button(unsigned Number, bool Press) {
    XTestFakeButtonEvent(Host, Number, Press, CurrentTime);
    Idle();
  }
  // Drags with the first button vertically by DY pixels (up is negative) from a spot of W.
  void Drag(Window W, TSpot At, int DY) {
    MoveTo(W, At);
    Button(1, true);
    for (int Step = 1; Step <= 4; ++Step) MoveTo(W, At, DY * Step / 4);
    Button(1, false);
  }

  // The window manager's close button: WM_DELETE_WINDOW through WM_PROTOCOLS.
  void AskToClose(Window W) {
    XEvent Event{};
    Event.xclient.type = ClientMessage;
    Event.xclient.window = W;
    Event.xclient.message_type = XInternAtom(Host, "WM_PROTOCOLS", False);
    Event.xclient.format = 32;
    Event.xclient.data.l[0] = static_cast<long>(XInternAtom(Host, "WM_DELETE_WINDOW", False));
    Event.xclient.data.l[1] = CurrentTime;
    XSendEvent(Host, W, False, NoEventMask, &Event);
    XSync(Host, False);
  }

  static inline TXvfbServer* Server = nullptr;
  Display* Host = nullptr;
};
