#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <vector>

#include "HostError.h"
#include "HostWindow.h"

// Xlib's headers come last: their macros (None, Bool, Status) would clash with the others.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

struct THostWindow::TState {
  Display* Connection = nullptr;
  Window Id = 0;
  Atom DeleteWindow = 0;
  int Width = 0, Height = 0;
};

THostWindow::THostWindow(int Width, int Height, const std::string& Title) : FState(std::make_unique<TState>()) {
  TState& s = *FState;
  s.Connection = XOpenDisplay(nullptr);
  if (!s.Connection) throw EHostError("cannot open the X display; is DISPLAY set?");
  s.Width = Width;
  s.Height = Height;
  s.Id = XCreateSimpleWindow(s.Connection, DefaultRootWindow(s.Connection), 0, 0, Width, Height, 0, 0,
                             BlackPixel(s.Connection, DefaultScreen(s.Connection)));
  XStoreName(s.Connection, s.Id, Title.c_str());
  s.DeleteWindow = XInternAtom(s.Connection, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(s.Connection, s.Id, &s.DeleteWindow, 1);
  XSelectInput(s.Connection, s.Id, StructureNotifyMask);
  XMapWindow(s.Connection, s.Id);
  for (XEvent Event; XWindowEvent(s.Connection, s.Id, StructureNotifyMask, &Event), Event.type != MapNotify;) {
  }
}

THostWindow::~THostWindow() {
  XDestroyWindow(FState->Connection, FState->Id);
  XCloseDisplay(FState->Connection);
}

std::uintptr_t THostWindow::Id() const { return FState->Id; }

void THostWindow::Resize(int Width, int Height) {
  FState->Width = Width;
  FState->Height = Height;
  XResizeWindow(FState->Connection, FState->Id, Width, Height);
  XSync(FState->Connection, False);
}

bool THostWindow::Pump() {
  TState& s = *FState;
  bool Open = true;
  while (XPending(s.Connection)) {
    XEvent Event;
    XNextEvent(s.Connection, &Event);
    if (Event.type == ClientMessage && static_cast<Atom>(Event.xclient.data.l[0]) == s.DeleteWindow) Open = false;
  }
  return Open;
}

void THostWindow::Screenshot(const std::string& Path) const {
  const TState& s = *FState;
  XSync(s.Connection, False);
  XImage* Image = XGetImage(s.Connection, s.Id, 0, 0, s.Width, s.Height, AllPlanes, ZPixmap);
  if (!Image) throw EHostError("cannot read the window for the screenshot");
  std::vector<unsigned char> Rgb;
  Rgb.reserve(static_cast<std::size_t>(s.Width) * s.Height * 3);
  for (int y = 0; y < s.Height; ++y)
    for (int x = 0; x < s.Width; ++x) {
      const unsigned long Pixel = XGetPixel(Image, x, y);
      for (unsigned long Mask : {Image->red_mask, Image->green_mask, Image->blue_mask})
        Rgb.push_back(static_cast<unsigned char>((Pixel & Mask) / (Mask & ~(Mask << 1))));
    }
  XDestroyImage(Image);
  if (!stbi_write_png(Path.c_str(), s.Width, s.Height, 3, Rgb.data(), s.Width * 3))
    throw EHostError("cannot write " + Path);
}
