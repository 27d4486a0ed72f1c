#include "PlugFrame.h"

#include <vector>

using namespace Vst3;

void TPlugFrame::FireTimers() {
  std::vector<ITimerHandler*> Handlers;
  for (const auto& [Handler, Interval] : FTimers) Handlers.push_back(Handler);
  for (ITimerHandler* Handler : Handlers)
    if (FTimers.count(Handler)) Handler->OnTimer();
}

TResult TPlugFrame::RegisterTimer(ITimerHandler* Handler, TTimerInterval Milliseconds) {
  if (!Handler || FTimers.count(Handler)) return kInvalidArgument;
  FTimers[Handler] = Milliseconds;
  return kResultOk;
}

TResult TPlugFrame::UnregisterTimer(ITimerHandler* Handler) {
  return FTimers.erase(Handler) ? kResultOk : kInvalidArgument;
}
