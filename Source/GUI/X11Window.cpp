#include "GUI/X11Window.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstring>
#include <vector>

namespace {

// No key events: the keyboard is the host's, and a key pressed over the editor
// travels up to the host's window. Only an open pop-up gets keys, through its
// keyboard grab, which reports them whatever a window selects.
constexpr long EventMask =
    ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask | StructureNotifyMask;

TShiftState ShiftFromState(unsigned State) {
  TShiftState S = 0;
  if (State & ShiftMask) S |= ssShift;
  if (State & ControlMask) S |= ssCtrl;
  if (State & Mod1Mask) S |= ssAlt;
  if (State & Button1Mask) S |= ssLeft;
  if (State & Button2Mask) S |= ssMiddle;
  if (State & Button3Mask) S |= ssRight;
  return S;
}

// The Windows virtual-key code of a key symbol, 0 for keys the controls do not use.
int VirtualKeyOf(KeySym Sym) {
  if (Sym >= XK_a && Sym <= XK_z) return int('A' + (Sym - XK_a));
  if (Sym >= XK_A && Sym <= XK_Z) return int('A' + (Sym - XK_A));
  if (Sym >= XK_0 && Sym <= XK_9) return int('0' + (Sym - XK_0));
  switch (Sym) {
    case XK_Return:
    case XK_KP_Enter: return VirtualKey::Return;
    case XK_Escape: return VirtualKey::Escape;
    case XK_space: return VirtualKey::Space;
    case XK_Page_Up:
    case XK_KP_Page_Up: return VirtualKey::Prior;
    case XK_Page_Down:
    case XK_KP_Page_Down: return VirtualKey::Next;
    case XK_End:
    case XK_KP_End: return VirtualKey::End;
    case XK_Home:
    case XK_KP_Home: return VirtualKey::Home;
    case XK_Left:
    case XK_KP_Left: return VirtualKey::Left;
    case XK_Up:
    case XK_KP_Up: return VirtualKey::Up;
    case XK_Right:
    case XK_KP_Right: return VirtualKey::Right;
    case XK_Down:
    case XK_KP_Down: return VirtualKey::Down;
  }
  return 0;
}

int ShiftOfMask(unsigned long Mask) {
  int Shift = 0;
  while (Mask && !(Mask & 1)) Mask >>= 1, ++Shift;
  return Shift;
}

}  // namespace

std::unique_ptr<TNativeWindow> CreateNativeChildWindow(TNativeWindowClient& Client, std::uintptr_t Parent,
                                                       const TRect& Bounds) {
  return std::make_unique<TX11Window>(TX11Display::Open(), Client, static_cast<Window>(Parent), Bounds, false);
}

std::unique_ptr<TNativeWindow> CreateNativeTopLevelWindow(TNativeWindowClient& Client, const std::string& Title,
                                                          const TRect& Bounds) {
  std::shared_ptr<TX11Display> Display = TX11Display::Open();
  const Window Root = DefaultRootWindow(Display->Handle());
  auto Result = std::make_unique<TX11Window>(std::move(Display), Client, Root, Bounds, false);
  Result->MakeTopLevel(Title, Bounds);
  return Result;
}

TX11Window::TX11Window(std::shared_ptr<TX11Display> ADisplay, TNativeWindowClient& AClient, Window Parent,
                       const TRect& Bounds, bool Popup)
    : FDisplay(std::move(ADisplay)), FClient(AClient), FPopup(Popup) {
  TX11ErrorTrap Trap(*FDisplay);
  if (!Alive()) throw EGraphicError("The X server has gone");
  XSetWindowAttributes Attributes{};
  Attributes.event_mask = EventMask;
  Attributes.override_redirect = Popup;
  Attributes.background_pixmap = None;  // our own painting covers every pixel; no flash of a background
  Window Owner = Popup ? DefaultRootWindow(D()) : Parent;
  FWindow = XCreateWindow(D(), Owner, Bounds.Left, Bounds.Top, std::max(1, Bounds.Width), std::max(1, Bounds.Height), 0,
                          CopyFromParent, InputOutput, CopyFromParent, CWEventMask | CWOverrideRedirect | CWBackPixmap,
                          &Attributes);
  XWindowAttributes Info{};
  if (Trap.Failed() || !XGetWindowAttributes(D(), FWindow, &Info)) {
    if (FWindow && Alive()) XDestroyWindow(D(), FWindow);
    throw EGraphicError("Cannot create a window inside the parent window");
  }
  FVisual = Info.visual;
  FDepth = Info.depth;
  FGC = XCreateGC(D(), FWindow, 0, nullptr);
  FDisplay->Register(FWindow, this);
}

// On a dead connection only the GC's memory is freed (Xlib sends nothing then).
TX11Window::~TX11Window() {
  TX11ErrorTrap Trap(*FDisplay);
  FDisplay->Unregister(FWindow);
  if (Alive() && FPopup) {
    XUngrabPointer(D(), CurrentTime);
    XUngrabKeyboard(D(), CurrentTime);
  }
  XFreeGC(D(), FGC);
  if (Alive() && FAlive) XDestroyWindow(D(), FWindow);
}

void TX11Window::MakeTopLevel(const std::string& Title, const TRect& Bounds) {
  TX11ErrorTrap Trap(*FDisplay);
  if (!Alive()) return;
  XStoreName(D(), FWindow, Title.c_str());
  XSizeHints Size{};
  Size.flags = PMinSize | PMaxSize;
  Size.min_width = Size.max_width = std::max(1, Bounds.Width);
  Size.min_height = Size.max_height = std::max(1, Bounds.Height);
  XSetWMNormalHints(D(), FWindow, &Size);
  XWMHints Hints{};
  Hints.flags = InputHint;
  Hints.input = False;
  XSetWMHints(D(), FWindow, &Hints);
  FProtocols = XInternAtom(D(), "WM_PROTOCOLS", False);
  FDeleteWindow = XInternAtom(D(), "WM_DELETE_WINDOW", False);
  XSetWMProtocols(D(), FWindow, &FDeleteWindow, 1);
}

void TX11Window::SetBounds(const TRect& Bounds) {
  TX11ErrorTrap Trap(*FDisplay);
  if (!Alive()) return;
  XMoveResizeWindow(D(), FWindow, Bounds.Left, Bounds.Top, std::max(1, Bounds.Width), std::max(1, Bounds.Height));
}

void TX11Window::Show() {
  TX11ErrorTrap Trap(*FDisplay);
  if (!Alive()) return;
  XMapRaised(D(), FWindow);
  if (!FPopup) return;
  // The pop-up takes the pointer and the keyboard, so that a click anywhere
  // else or a key reaches the menu (and closes it or picks an item).
  XSync(D(), False);
  if (!Alive()) return;
  XGrabPointer(D(), FWindow, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
               GrabModeAsync, None, None, CurrentTime);
  if (!Alive()) return;
  XGrabKeyboard(D(), FWindow, False, GrabModeAsync, GrabModeAsync, CurrentTime);
}

void TX11Window::Present(const TPixelMap& Image, const TRect& Area) {
  TRect R = Intersect(Area, Image.Bounds());
  if (R.IsEmpty() || !FAlive) return;
  TX11ErrorTrap Trap(*FDisplay);
  if (!Alive()) return;
  XImage* X = XCreateImage(D(), FVisual, FDepth, ZPixmap, 0, nullptr, R.Width, R.Height, 32, 0);
  if (!X) return;
  std::vector<char> Data(static_cast<std::size_t>(X->bytes_per_line) * R.Height);
  X->data = Data.data();
  bool Native = X->bits_per_pixel == 32 && X->byte_order == LSBFirst && X->red_mask == 0xFF0000 &&
                X->green_mask == 0xFF00 && X->blue_mask == 0xFF;
  int RS = ShiftOfMask(X->red_mask), GS = ShiftOfMask(X->green_mask), BS = ShiftOfMask(X->blue_mask);
  for (int Y = 0; Y < R.Height; ++Y) {
    const TColor* Row = Image.ScanLine(R.Top + Y) + R.Left;
    if (Native) {
      std::memcpy(Data.data() + static_cast<std::size_t>(Y) * X->bytes_per_line, Row, R.Width * 4);
      continue;
    }
    for (int I = 0; I < R.Width; ++I) {
      auto Scale = [](std::uint8_t V, unsigned long Mask, int Shift) {
        return ((static_cast<unsigned long>(V) * (Mask >> Shift) + 127) / 255) << Shift;
      };
      XPutPixel(X, I, Y,
                Scale(RedOf(Row[I]), X->red_mask, RS) | Scale(GreenOf(Row[I]), X->green_mask, GS) |
                    Scale(BlueOf(Row[I]), X->blue_mask, BS));
    }
  }
  XPutImage(D(), FWindow, FGC, X, 0, 0, R.Left, R.Top, R.Width, R.Height);
  X->data = nullptr;  // the buffer is ours
  XDestroyImage(X);
}

TPoint TX11Window::ClientToScreen(TPoint P) const {
  TX11ErrorTrap Trap(*FDisplay);
  if (!Alive()) return P;
  int SX = P.X, SY = P.Y;
  Window Child;
  XTranslateCoordinates(D(), FWindow, DefaultRootWindow(D()), P.X, P.Y, &SX, &SY, &Child);
  return {SX, SY};
}

std::unique_ptr<TNativeWindow> TX11Window::CreatePopup(TNativeWindowClient& Client, const TRect& ScreenArea) {
  return std::make_unique<TX11Window>(FDisplay, Client, 0, ScreenArea, true);
}

void TX11Window::Dispatch(const XEvent& Event) {
  switch (Event.type) {
    case Expose:
      FClient.NativeExpose({Event.xexpose.x, Event.xexpose.y, Event.xexpose.width, Event.xexpose.height});
      break;
    case ButtonPress: DispatchButton(Event.xbutton, true); break;
    case ButtonRelease: DispatchButton(Event.xbutton, false); break;
    case MotionNotify:
      FClient.NativeMouseMove(ShiftFromState(Event.xmotion.state), {Event.xmotion.x, Event.xmotion.y});
      break;
    case KeyPress: DispatchKey(Event.xkey); break;
    // The pointer leaves without the release of a press on the window when a grab elsewhere takes it, or
    // when the window becomes unviewable (the host hid its parent); after a release it changes nothing.
    case LeaveNotify:
      if (Event.xcrossing.mode != NotifyNormal || !Viewable()) FClient.NativeCaptureLost();
      break;
    case UnmapNotify:
      if (Event.xunmap.window == FWindow) FClient.NativeCaptureLost();
      break;
    case DestroyNotify:
      if (Event.xdestroywindow.window != FWindow) break;
      FAlive = false;
      FClient.NativeCaptureLost();
      break;
    case ClientMessage:
      if (AsksToClose(Event.xclient)) FClient.NativeCloseRequested();
      break;
  }
}

bool TX11Window::AsksToClose(const XClientMessageEvent& Event) const {
  return FDeleteWindow != None && Event.message_type == FProtocols && Event.format == 32 &&
         static_cast<Atom>(Event.data.l[0]) == FDeleteWindow;
}

bool TX11Window::Viewable() const {
  XWindowAttributes Info;
  return XGetWindowAttributes(D(), FWindow, &Info) && Info.map_state == IsViewable;
}

void TX11Window::DispatchButton(const XButtonEvent& Event, bool Press) {
  TShiftState Shift = ShiftFromState(Event.state);
  TPoint P{Event.x, Event.y};
  if (Event.button == Button4 || Event.button == Button5) {
    if (Press) FClient.NativeMouseWheel(Shift, Event.button == Button4 ? 1 : -1, P);
    return;
  }
  TMouseButton Button;
  switch (Event.button) {
    case Button1: Button = TMouseButton::Left; break;
    case Button2: Button = TMouseButton::Middle; break;
    case Button3: Button = TMouseButton::Right; break;
    default: return;
  }
  if (Press)
    FClient.NativeMouseDown(Button, Shift, P);
  else
    FClient.NativeMouseUp(Button, Shift, P);
}

void TX11Window::DispatchKey(XKeyEvent Event) {
  char Text[8];
  KeySym Sym = NoSymbol;
  XLookupString(&Event, Text, sizeof Text, &Sym, nullptr);
  if (int Key = VirtualKeyOf(Sym)) FClient.NativeKeyDown(Key, ShiftFromState(Event.state));
}
