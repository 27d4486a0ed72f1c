// The Win32 native window: a child of a foreign (host) window or a pop-up
// above everything, with its own window class and a 30 ms timer.
#pragma once

#include <windows.h>

#include "GUI/NativeWindow.h"

class TWin32Window : public TNativeWindow {
 public:
  // A child of Parent, or with Popup true a pop-up at Bounds in screen
  // coordinates, owned by Parent's top-level window (which may be null).
  TWin32Window(TNativeWindowClient& AClient, HWND Parent, const TRect& Bounds, bool Popup);
  ~TWin32Window() override;
  TWin32Window(const TWin32Window&) = delete;
  TWin32Window& operator=(const TWin32Window&) = delete;

  std::uintptr_t Handle() const override { return reinterpret_cast<std::uintptr_t>(FWindow); }
  void SetBounds(const TRect& Bounds) override;
  void Show() override;
  void Present(const TPixelMap& Image, const TRect& Area) override;
  // The thread's message loop (the host's) delivers this window's messages.
  void ProcessEvents() override {}
  TPoint ClientToScreen(TPoint P) const override;
  std::unique_ptr<TNativeWindow> CreatePopup(TNativeWindowClient& Client, const TRect& ScreenArea) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
  LRESULT Dispatch(UINT Message, WPARAM W, LPARAM L);
  void DispatchButton(TMouseButton Button, bool Press, WPARAM W, LPARAM L);

  TNativeWindowClient& FClient;
  HWND FWindow = nullptr;
  HDC FPaintDC = nullptr;  // the paint cycle's device context while WM_PAINT runs
  bool FPopup;
  bool FInIdle = false;
  int FWheelRest = 0;  // wheel movement short of a whole notch
};
