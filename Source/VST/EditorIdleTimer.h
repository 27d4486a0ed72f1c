// On Windows, the editor's idle from the message loop of the thread that
// opened it: a thread timer (SetTimer without a window, with a timer
// procedure) that idles the driver's editor every period, for a binding whose
// host idles the editor no other way. The thread must pump messages, as a
// host's user-interface thread does; the timer stops when this goes.
#pragma once

#include <cstdint>

class TModuleDriver;

class TEditorIdleTimer {
 public:
  // Driver must outlive the timer.
  TEditorIdleTimer(TModuleDriver& Driver, unsigned PeriodMs);
  ~TEditorIdleTimer();
  TEditorIdleTimer(const TEditorIdleTimer&) = delete;
  TEditorIdleTimer& operator=(const TEditorIdleTimer&) = delete;

 private:
  std::uintptr_t FTimer;  // 0 when the system gave none
};
