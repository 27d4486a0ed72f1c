// The host's own top-level window that an editor is embedded in, and its
// screenshot. The window system's calls live in X11HostWindow.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TPendingFile;

class THostWindow {
 public:
  // Opens a window of Width × Height titled Title on the display DISPLAY
  // names and waits until it is shown; throws EHostError without a display.
  THostWindow(int Width, int Height, const std::string& Title);
  ~THostWindow();
  THostWindow(const THostWindow&) = delete;
  THostWindow& operator=(const THostWindow&) = delete;

  // The window system's id, as a plug-in receives it at effEditOpen.
  std::uintptr_t Id() const;
  void Resize(int Width, int Height);
  // Handles the window's pending events; false once the user has closed it.
  bool Pump();
  // Writes what the window shows, embedded editor included, as an RGB PNG
  // into File; throws EHostError when it cannot be written.
  void Screenshot(const TPendingFile& File) const;

 private:
  struct TState;
  std::unique_ptr<TState> FState;
};
