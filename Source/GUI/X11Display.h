// The plug-in's own connection to the X server, shared by an editor window and
// its pop-ups, and the pump that hands each event to the window it belongs to.
// Every Xlib call of the kit is in X11Display.cpp and X11Window.cpp.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <memory>

class TX11Window;

class TX11Display {
 public:
  // Opens the connection named by DISPLAY; raises EGraphicError when there is none.
  static std::shared_ptr<TX11Display> Open();
  ~TX11Display();
  TX11Display(const TX11Display&) = delete;
  TX11Display& operator=(const TX11Display&) = delete;

  Display* Handle() const { return FDisplay; }
  // False once the server has gone (it hung up, or Xlib met an I/O error on
  // the connection). From then on every request on the connection is dropped
  // without I/O, and closing it only frees memory: an editor freed after its
  // X server died (a host that never closed it, at unload) neither ends the
  // host's process nor writes to a dead socket.
  static bool Alive(Display* D);
  void Register(Window Id, TX11Window* Target) { FWindows[Id] = Target; }
  void Unregister(Window Id) { FWindows.erase(Id); }
  // Delivers every event already queued or waiting at the server.
  void Pump();

 private:
  explicit TX11Display(Display* D) : FDisplay(D) {}
  Display* FDisplay;
  std::map<Window, TX11Window*> FWindows;
};

// While it lives, X errors on the kit's connections are recorded instead of
// reaching Xlib's default handler, which would end the host's process (a host
// may destroy its window before closing the editor). Errors on other
// connections go to the handler that was installed before. Nestable.
class TX11ErrorTrap {
 public:
  explicit TX11ErrorTrap(Display* D);
  ~TX11ErrorTrap();
  TX11ErrorTrap(const TX11ErrorTrap&) = delete;
  TX11ErrorTrap& operator=(const TX11ErrorTrap&) = delete;
  // Waits for the server and tells whether any request failed since the trap was set.
  bool Failed();

 private:
  Display* FDisplay;
  unsigned long FErrorsBefore;
};
