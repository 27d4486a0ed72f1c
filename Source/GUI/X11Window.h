// The X11 native window: a child of a foreign (host) window or an
// override-redirect pop-up, on the kit's own display connection.
#pragma once

#include <X11/Xlib.h>

#include "GUI/NativeWindow.h"
#include "GUI/X11Display.h"

class TX11Window : public TNativeWindow {
 public:
  // A child of Parent (a window of any connection), or with Popup true a
  // pop-up on the root window at Bounds in screen coordinates.
  TX11Window(std::shared_ptr<TX11Display> ADisplay, TNativeWindowClient& AClient, Window Parent, const TRect& Bounds,
             bool Popup);
  ~TX11Window() override;

  std::uintptr_t Handle() const override { return FWindow; }
  void SetBounds(const TRect& Bounds) override;
  void Show() override;
  void Present(const TPixelMap& Image, const TRect& Area) override;
  void ProcessEvents() override { FDisplay->Pump(); }
  TPoint ClientToScreen(TPoint P) const override;
  std::unique_ptr<TNativeWindow> CreatePopup(TNativeWindowClient& Client, const TRect& ScreenArea) override;

  // Hands one event of this window to the client.
  void Dispatch(const XEvent& Event);

 private:
  Display* D() const { return FDisplay->Handle(); }
  bool Alive() const { return FDisplay->Alive(); }
  // Asks the server; within the pump's error trap, so a window already gone reads as not viewable.
  bool Viewable() const;
  void DispatchButton(const XButtonEvent& Event, bool Press);
  void DispatchKey(XKeyEvent Event);

  std::shared_ptr<TX11Display> FDisplay;
  TNativeWindowClient& FClient;
  Window FWindow = 0;
  GC FGC = nullptr;
  Visual* FVisual = nullptr;
  int FDepth = 0;
  bool FPopup;
  bool FAlive = true;  // false once the server destroyed the window with its parent
};
