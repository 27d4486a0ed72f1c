// Timers of a form. The form's idle pump ticks its timer list with the
// monotonic clock; a timer calls its handler once its interval has passed
// since the last call (or since it was enabled), at most once per tick.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Core/Component.h"
#include "Core/Event.h"

class TTimer;

class TTimerList {
 public:
  using TMilliseconds = std::int64_t;
  void Tick(TMilliseconds Now);

 private:
  friend class TTimer;
  std::vector<TTimer*> FTimers;
};

class TTimer : public TComponent {
 public:
  TTimer(TComponent* AOwner, TTimerList& AList);
  ~TTimer() override;

  int Interval() const { return FInterval; }
  void SetInterval(int Milliseconds);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);

  TNotifyEvent OnTimer;

 private:
  friend class TTimerList;
  void Tick(TTimerList::TMilliseconds Now);

  TTimerList& FList;
  int FInterval = 1000;
  bool FEnabled = true;
  std::optional<TTimerList::TMilliseconds> FDue;  // unset until the first tick after (re)starting
};
