// The narrow interface to the window system. A native window shows a pixel
// map and reports input to its client; everything platform-specific (X11 now,
// Win32) lives behind it. All calls happen on the thread that created the window.
// The keyboard belongs to the host: no window takes the input focus (only an
// open pop-up menu takes the keys while it lives), and a focused control gets
// keys only when the host hands them on (effEditKeyDown).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "GUI/Input.h"
#include "GUI/PixelMap.h"

// What a native window reports, in the window's own coordinates.
class TNativeWindowClient {
 public:
  virtual ~TNativeWindowClient() = default;
  // Area was uncovered and must be shown again (Present).
  virtual void NativeExpose(const TRect& Area) = 0;
  virtual void NativeMouseDown(TMouseButton Button, TShiftState Shift, TPoint P) = 0;
  virtual void NativeMouseMove(TShiftState Shift, TPoint P) = 0;
  virtual void NativeMouseUp(TMouseButton Button, TShiftState Shift, TPoint P) = 0;
  virtual void NativeMouseWheel(TShiftState Shift, int Notches, TPoint P) = 0;
  virtual void NativeKeyDown(int Key, TShiftState Shift) = 0;
  // The buttons pressed on the window will report no release: it lost the
  // pointer (unmapped or destroyed mid-drag, or another grab took the pointer).
  virtual void NativeCaptureLost() {}
  // The window system's own periodic tick, for hosts that seldom call the
  // editor's idle (Win32 sends one every 30 ms; X11 has none).
  virtual void NativeIdle() {}
  // The user asked the window manager to close a top-level window (its close
  // button); the window stays until its owner destroys it.
  virtual void NativeCloseRequested() {}
};

class TNativeWindow {
 public:
  virtual ~TNativeWindow() = default;

  // The window system's handle of the window (an X11 window id, a Win32 HWND).
  virtual std::uintptr_t Handle() const = 0;
  virtual void SetBounds(const TRect& Bounds) = 0;
  virtual void Show() = 0;
  // Copies Area of Image to the same place on the screen.
  virtual void Present(const TPixelMap& Image, const TRect& Area) = 0;
  // Delivers every pending event of this window and of its pop-ups, then returns.
  virtual void ProcessEvents() = 0;
  virtual TPoint ClientToScreen(TPoint P) const = 0;
  // A borderless window above everything at ScreenArea that takes all input
  // while it lives (clicks outside it arrive with coordinates outside it).
  virtual std::unique_ptr<TNativeWindow> CreatePopup(TNativeWindowClient& Client, const TRect& ScreenArea) = 0;
};

// Creates a child of the window system's window Parent, not yet shown.
// Raises EGraphicError when the display or the parent cannot be used.
std::unique_ptr<TNativeWindow> CreateNativeChildWindow(TNativeWindowClient& Client, std::uintptr_t Parent,
                                                       const TRect& Bounds);
// Creates a top-level window titled Title at Bounds, not yet shown, whose size
// the user cannot change and which takes no input focus (the keyboard stays
// the host's); its close button reaches the client (NativeCloseRequested). X11
// only: the window of an LV2 UI whose host embeds none. Raises EGraphicError
// when the display cannot be used.
std::unique_ptr<TNativeWindow> CreateNativeTopLevelWindow(TNativeWindowClient& Client, const std::string& Title,
                                                          const TRect& Bounds);
