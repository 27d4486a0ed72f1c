#include "GUI/X11Display.h"

#include <mutex>

#include "GUI/PixelMap.h"
#include "GUI/X11Window.h"

namespace {
// Xlib's error handlers are process-wide, and a host may run the editors of
// its instances on threads of their own: the lock guards what every trap and
// handler shares. A handler calls the host's handler with the lock released
// (that one may well end the process).
std::mutex Lock;
std::map<Display*, unsigned long> OurDisplays;  // with the X errors met on each
int TrapDepth = 0;
XErrorHandler PreviousHandler = nullptr;
XIOErrorHandler PreviousIOHandler = nullptr;

int RecordError(Display* D, XErrorEvent* Event) {
  std::unique_lock<std::mutex> Guard(Lock);
  auto It = OurDisplays.find(D);
  if (It != OurDisplays.end()) {
    ++It->second;
    return 0;
  }
  const XErrorHandler Previous = PreviousHandler;
  Guard.unlock();
  return Previous ? Previous(D, Event) : 0;
}

// Xlib calls this process-wide handler first on an I/O error, and its default
// ends the process; for a connection of ours it returns, and Xlib goes on to
// the connection's exit handler (ServerGone).
int SurviveIOError(Display* D) {
  std::unique_lock<std::mutex> Guard(Lock);
  if (OurDisplays.count(D)) return 0;
  const XIOErrorHandler Previous = PreviousIOHandler;
  Guard.unlock();
  return Previous ? Previous(D) : 0;
}

unsigned long ErrorsOn(Display* D) {
  std::lock_guard<std::mutex> Guard(Lock);
  return OurDisplays.at(D);
}

void InstallHandlers() {
  std::lock_guard<std::mutex> Guard(Lock);
  if (TrapDepth++ > 0) return;
  PreviousHandler = XSetErrorHandler(RecordError);
  PreviousIOHandler = XSetIOErrorHandler(SurviveIOError);
}

void RestoreHandlers() {
  std::lock_guard<std::mutex> Guard(Lock);
  if (--TrapDepth > 0) return;
  XSetErrorHandler(PreviousHandler);
  XSetIOErrorHandler(PreviousIOHandler);
}
}  // namespace

std::shared_ptr<TX11Display> TX11Display::Open() {
  Display* D = XOpenDisplay(nullptr);
  if (!D) throw EGraphicError("Cannot open the X display");
  std::shared_ptr<TX11Display> Result(new TX11Display(D));
  {
    std::lock_guard<std::mutex> Guard(Lock);
    OurDisplays[D] = 0;
  }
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
  {
    std::lock_guard<std::mutex> Guard(Lock);
    OurDisplays.erase(FDisplay);
  }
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
TX11ErrorTrap::TX11ErrorTrap(TX11Display& D) : FDisplay(D), FErrorsBefore(ErrorsOn(D.Handle())) {
  InstallHandlers();
  if (D.Alive()) XEventsQueued(D.Handle(), QueuedAfterReading);
}

TX11ErrorTrap::~TX11ErrorTrap() {
  if (FDisplay.Alive()) XSync(FDisplay.Handle(), False);
  RestoreHandlers();
}

bool TX11ErrorTrap::Failed() {
  if (FDisplay.Alive()) XSync(FDisplay.Handle(), False);
  return !FDisplay.Alive() || ErrorsOn(FDisplay.Handle()) != FErrorsBefore;
}
