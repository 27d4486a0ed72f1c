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
  // False once Xlib met an I/O error on the connection (the server hung up, a
  // read or a write failed); an error trap looks before each batch of
  // requests. From then on the kit makes no request on the connection: Xlib
  // would crash on some of them. Closing it only frees memory, so an editor
  // freed after its X server died neither ends the host's process nor writes
  // to a dead socket.
  bool Alive() const { return !FDead; }
  void Register(Window Id, TX11Window* Target) { FWindows[Id] = Target; }
  void Unregister(Window Id) { FWindows.erase(Id); }
  // Delivers every event already queued or waiting at the server.
  void Pump();

 private:
  explicit TX11Display(Display* D) : FDisplay(D) {}
  static void ServerGone(Display*, void* Self);
  Display* FDisplay;
  bool FDead = false;
  std::map<Window, TX11Window*> FWindows;
};

// While it lives, X errors on the kit's connections are recorded instead of
// reaching Xlib's default handler, which would end the host's process (a host
// may destroy its window before closing the editor), and an I/O error on them
// marks the connection dead instead of ending the process. Errors on other
// connections go to the handlers that were installed before. Nestable.
class TX11ErrorTrap {
 public:
  // Reads what the server sent, so that a server that went away is noticed
  // before anything is written to it.
  explicit TX11ErrorTrap(TX11Display& D);
  ~TX11ErrorTrap();
  TX11ErrorTrap(const TX11ErrorTrap&) = delete;
  TX11ErrorTrap& operator=(const TX11ErrorTrap&) = delete;
  // Waits for the server and tells whether any request failed since the trap
  // was set; a dead connection counts as failed.
  bool Failed();

 private:
  TX11Display& FDisplay;
  unsigned long FErrorsBefore;
};
