#include "GUI/X11Display.h"

#include <poll.h>
#include <sys/socket.h>

#include <set>

#include "GUI/PixelMap.h"
#include "GUI/X11Window.h"

// Last: the connection's I/O-error flag, with macros that would clash with the library's.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {
std::set<Display*> OurDisplays;
unsigned long ErrorCount = 0;
int TrapDepth = 0;
XErrorHandler PreviousHandler = nullptr;

int RecordError(Display* D, XErrorEvent* Event) {
  if (OurDisplays.count(D)) {
    ++ErrorCount;
    return 0;
  }
  return PreviousHandler ? PreviousHandler(D, Event) : 0;
}

// Xlib's fatal I/O error on a connection of ours ends nothing: Xlib has marked
// the connection dead, and the kit sends nothing more on it.
void KeepRunning(Display*, void*) {}
}  // namespace

bool TX11Display::Alive(Display* D) {
  if (D->flags & XlibDisplayIOError) return false;
  pollfd Socket{ConnectionNumber(D), POLLIN, 0};
  if (poll(&Socket, 1, 0) <= 0) return true;
  char Byte;
  const bool HungUp = (Socket.revents & (POLLHUP | POLLERR)) != 0 ||
                      recv(Socket.fd, &Byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
  if (!HungUp) return true;
  D->flags |= XlibDisplayIOError;
  return false;
}

std::shared_ptr<TX11Display> TX11Display::Open() {
  Display* D = XOpenDisplay(nullptr);
  if (!D) throw EGraphicError("Cannot open the X display");
  OurDisplays.insert(D);
  XSetIOErrorExitHandler(D, KeepRunning, nullptr);
  return std::shared_ptr<TX11Display>(new TX11Display(D));
}

TX11Display::~TX11Display() {
  Alive(FDisplay);
  OurDisplays.erase(FDisplay);
  XCloseDisplay(FDisplay);
}

void TX11Display::Pump() {
  TX11ErrorTrap Trap(FDisplay);
  while (Alive(FDisplay) && XPending(FDisplay) > 0) {
    XEvent Event;
    XNextEvent(FDisplay, &Event);
    auto It = FWindows.find(Event.xany.window);
    if (It != FWindows.end()) It->second->Dispatch(Event);
  }
}

// Every request of the kit runs under a trap, so the trap is where a server
// that went away is noticed before anything is written to it.
TX11ErrorTrap::TX11ErrorTrap(Display* D) : FDisplay(D), FErrorsBefore(ErrorCount) {
  TX11Display::Alive(D);
  if (TrapDepth++ == 0) PreviousHandler = XSetErrorHandler(RecordError);
}

TX11ErrorTrap::~TX11ErrorTrap() {
  XSync(FDisplay, False);
  if (--TrapDepth == 0) XSetErrorHandler(PreviousHandler);
}

bool TX11ErrorTrap::Failed() {
  XSync(FDisplay, False);
  return ErrorCount != FErrorsBefore;
}
