#include "GUI/Timer.h"

#include <algorithm>

void TTimerList::Tick(TMilliseconds Now) {
  // A handler may free timers: tick a copy and skip the ones gone meanwhile.
  std::vector<TTimer*> Timers = FTimers;
  for (TTimer* T : Timers)
    if (std::find(FTimers.begin(), FTimers.end(), T) != FTimers.end()) T->Tick(Now);
}

TTimer::TTimer(TComponent* AOwner, TTimerList& AList) : TComponent(AOwner), FList(AList) {
  FList.FTimers.push_back(this);
}

TTimer::~TTimer() { std::erase(FList.FTimers, this); }

void TTimer::SetInterval(int Milliseconds) {
  if (Milliseconds == FInterval) return;
  FInterval = Milliseconds;
  FDue.reset();
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  FDue.reset();
}

void TTimer::Tick(TTimerList::TMilliseconds Now) {
  if (!FEnabled || FInterval <= 0) return;
  if (!FDue) {
    FDue = Now + FInterval;
    return;
  }
  if (Now < *FDue) return;
  // After a long pause the timer resumes its rhythm instead of catching up in a burst.
  *FDue += FInterval;
  if (*FDue <= Now) FDue = Now + FInterval;
  if (OnTimer) OnTimer(this);
}
