// The UI's own window, for a host that embeds none: a top-level window titled
// with the plug-in's name, of the editor's size, which the user cannot resize.
// The editor embeds into it as into a host's window. The window manager's
// close button only marks it as asked to close; its owner closes it.
#pragma once

#include <memory>
#include <string>

#include "GUI/NativeWindow.h"

class TLV2TopLevelWindow final : private TNativeWindowClient {
 public:
  // Not yet shown. Raises EGraphicError when the X server cannot be reached.
  TLV2TopLevelWindow(const std::string& Title, int Width, int Height);

  // The X window id, to embed the editor in.
  void* Handle() const;
  void Show() { FWindow->Show(); }
  // Delivers the window's pending events; true once the user asked to close it.
  bool CloseRequested();

 private:
  // The editor in it covers every pixel and takes the input.
  void NativeExpose(const TRect&) override {}
  void NativeMouseDown(TMouseButton, TShiftState, TPoint) override {}
  void NativeMouseMove(TShiftState, TPoint) override {}
  void NativeMouseUp(TMouseButton, TShiftState, TPoint) override {}
  void NativeMouseWheel(TShiftState, int, TPoint) override {}
  void NativeKeyDown(int, TShiftState) override {}
  void NativeCloseRequested() override { FCloseRequested = true; }

  std::unique_ptr<TNativeWindow> FWindow;
  bool FCloseRequested = false;
};
