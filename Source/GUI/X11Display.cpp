#include "GUI/X11Display.h"

#include <set>

#include "GUI/PixelMap.h"
#include "GUI/X11Window.h"

namespace {
std::set<Display*> OurDisplays;
unsigned long ErrorCount = 0;
int TrapDepth = 0;
XErrorHandler PreviousHandler = nullptr;
XIOErrorHandler PreviousIOHandler = nullptr;

int RecordError(Display* D, XErrorEvent* Event) {
  if (OurDisplays.count(D)) {
    ++ErrorCount;
    return 0;
  }
  return PreviousHandler ? PreviousHandler(D, Event) : 0;
}

// Xlib calls this process-wide handler first on an I/O error, and its default
// ends the process; for a connection of ours it returns, and Xlib goes on to
// the connection's exit handler (ServerGone).
int SurviveIOError(Display* D) {
  if (OurDisplays.count(D)) return 0;
  return PreviousIOHandler ? PreviousIOHandler(D) : 0;
}

void InstallHandlers() {
  if (TrapDepth++ > 0) return;
  PreviousHandler = XSetErrorHandler(RecordError);
  PreviousIOHandler = XSetIOErrorHandler(SurviveIOError);
}

void RestoreHandlers() {
  if (--TrapDepth > 0) return;
  XSetErrorHandler(PreviousHandler);
  XSetIOErrorHandler(PreviousIOHandler);
}
}  // namespace

std::shared_ptr<TX11Display> TX11Display::Open() {
  Display* D = XOpenDisplay(nullptr);
  if (!D) throw EGraphicError("Cannot open the X display");
  std::shared_ptr<TX11Display> Result(new TX11Display(D));
  OurDisplays.insert(D);
  XSetIOErrorExitHandler(D, ServerGone, Result.get());
  return Result;
}

// Xlib's fatal I/O error on a connection of ours ends nothing: Xlib has marked
// the connection dead, and the kit sends nothing more on it.
void TX11Display::ServerGone(Display*, void* Self) { static_cast<TX11Display*>(Self)->FDead = true; }

// Closing a live connection waits for the server, which may turn out to be gone.
TX11Display::~TX11Display() {
  InstallHandlers();
  XCloseDisplay(FDisplay);
  OurDisplays.erase(FDisplay);
  RestoreHandlers();
}

void TX11Display::Pump() {
  TX11ErrorTrap Trap(*this);
  while (Alive() && XPending(FDisplay) > 0) {
    XEvent Event;
    XNextEvent(FDisplay, &Event);
    auto It = FWindows.find(Event.xany.window);
    if (It != FWindows.end()) It->second->Dispatch(Event);
  }
}

// Every request of the kit runs under a trap. Reading without writing lets
// Xlib notice a server that hung up.
TX11ErrorTrap::TX11ErrorTrap(TX11Display& D) : FDisplay(D), FErrorsBefore(ErrorCount) {
  InstallHandlers();
  if (D.Alive()) XEventsQueued(D.Handle(), QueuedAfterReading);
}

TX11ErrorTrap::~TX11ErrorTrap() {
  if (FDisplay.Alive()) XSync(FDisplay.Handle(), False);
  RestoreHandlers();
}

bool TX11ErrorTrap::Failed() {
  if (FDisplay.Alive()) XSync(FDisplay.Handle(), False);
  return !FDisplay.Alive() || ErrorCount != FErrorsBefore;
}
