#include "GUI/X11Display.h"

#include <set>

#include "GUI/PixelMap.h"
#include "GUI/X11Window.h"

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
}  // namespace

std::shared_ptr<TX11Display> TX11Display::Open() {
  Display* D = XOpenDisplay(nullptr);
  if (!D) throw EGraphicError("Cannot open the X display");
  OurDisplays.insert(D);
  return std::shared_ptr<TX11Display>(new TX11Display(D));
}

TX11Display::~TX11Display() {
  OurDisplays.erase(FDisplay);
  XCloseDisplay(FDisplay);
}

void TX11Display::Pump() {
  TX11ErrorTrap Trap(FDisplay);
  while (XPending(FDisplay) > 0) {
    XEvent Event;
    XNextEvent(FDisplay, &Event);
    auto It = FWindows.find(Event.xany.window);
    if (It != FWindows.end()) It->second->Dispatch(Event);
  }
}

TX11ErrorTrap::TX11ErrorTrap(Display* D) : FDisplay(D), FErrorsBefore(ErrorCount) {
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
