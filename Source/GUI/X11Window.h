// The X11 native window: a child of a foreign (host) window, an
// override-redirect pop-up or a top-level window, on the kit's own display connection.
#pragma once

#include <X11/Xlib.h>

#include <string>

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

  // Makes a window on the root window one the window manager decorates: Title,
  // Bounds' size for its least and greatest, no input focus, and its close
  // button handed to the client (WM_DELETE_WINDOW) instead of destroying it.
  void MakeTopLevel(const std::string& Title, const TRect& Bounds);

  // Hands one event of this window to the client.
  void Dispatch(const XEvent& Event);

 private:
  Display* D() const { return FDisplay->Handle(); }
  bool Alive() const { return FDisplay->Alive(); }
  // Asks the server; within the pump's error trap, so a window already gone reads as not viewable.
  bool Viewable() const;
  void DispatchButton(const XButtonEvent& Event, bool Press);
  void DispatchKey(XKeyEvent Event);
  bool AsksToClose(const XClientMessageEvent& Event) const;

  std::shared_ptr<TX11Display> FDisplay;
  TNativeWindowClient& FClient;
  Window FWindow = 0;
  GC FGC = nullptr;
  Visual* FVisual = nullptr;
  int FDepth = 0;
  bool FPopup;
  bool FAlive = true;  // false once the server destroyed the window with its parent
  // A top-level window's WM_PROTOCOLS and WM_DELETE_WINDOW atoms; None for the others.
  Atom FProtocols = None, FDeleteWindow = None;
};
