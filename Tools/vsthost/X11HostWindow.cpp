#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <vector>

#include "Host/HostError.h"
#include "HostWindow.h"
#include "OutputStream.h"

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
  TState& S = *FState;
  S.Connection = XOpenDisplay(nullptr);
  if (!S.Connection) throw EHostError("cannot open the X display; is DISPLAY set?");
  S.Width = Width;
  S.Height = Height;
  S.Id = XCreateSimpleWindow(S.Connection, DefaultRootWindow(S.Connection), 0, 0, Width, Height, 0, 0,
                             BlackPixel(S.Connection, DefaultScreen(S.Connection)));
  XStoreName(S.Connection, S.Id, Title.c_str());
  S.DeleteWindow = XInternAtom(S.Connection, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(S.Connection, S.Id, &S.DeleteWindow, 1);
  XSelectInput(S.Connection, S.Id, StructureNotifyMask);
  XMapWindow(S.Connection, S.Id);
  for (XEvent Event; XWindowEvent(S.Connection, S.Id, StructureNotifyMask, &Event), Event.type != MapNotify;) {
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
  TState& S = *FState;
  bool Open = true;
  while (XPending(S.Connection)) {
    XEvent Event;
    XNextEvent(S.Connection, &Event);
    if (Event.type == ClientMessage && static_cast<Atom>(Event.xclient.data.l[0]) == S.DeleteWindow) Open = false;
  }
  return Open;
}

void THostWindow::Screenshot(const TPendingFile& File) const {
  const TState& S = *FState;
  XSync(S.Connection, False);
  XImage* Image = XGetImage(S.Connection, S.Id, 0, 0, S.Width, S.Height, AllPlanes, ZPixmap);
  if (!Image) throw EHostError("cannot read the window for the screenshot");
  std::vector<unsigned char> Rgb;
  Rgb.reserve(static_cast<std::size_t>(S.Width) * S.Height * 3);
  for (int Y = 0; Y < S.Height; ++Y)
    for (int X = 0; X < S.Width; ++X) {
      const unsigned long Pixel = XGetPixel(Image, X, Y);
      for (unsigned long Mask : {Image->red_mask, Image->green_mask, Image->blue_mask})
        Rgb.push_back(static_cast<unsigned char>((Pixel & Mask) / (Mask & ~(Mask << 1))));
    }
  XDestroyImage(Image);
  std::vector<unsigned char> Png;
  const auto Append = [](void* Bytes, void* Data, int Size) {
    auto& Out = *static_cast<std::vector<unsigned char>*>(Bytes);
    Out.insert(Out.end(), static_cast<unsigned char*>(Data), static_cast<unsigned char*>(Data) + Size);
  };
  if (!stbi_write_png_to_func(Append, &Png, S.Width, S.Height, 3, Rgb.data(), S.Width * 3))
    throw EHostError("cannot encode the screenshot " + File.Target());
  WriteWholeFile(File, Png.data(), Png.size());
}
