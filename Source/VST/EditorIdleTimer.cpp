#include "VST/EditorIdleTimer.h"

#include <windows.h>

#include <map>

#include "VST/ModuleDriver.h"

namespace {

// The running timers by id; only the thread of their message loop touches it.
std::map<UINT_PTR, TModuleDriver*>& RunningTimers() {
  static std::map<UINT_PTR, TModuleDriver*> Timers;
  return Timers;
}

// A tick still queued for a timer that has stopped finds no driver. Nothing may escape into the system's
// message dispatch.
void CALLBACK Tick(HWND, UINT, UINT_PTR Timer, DWORD) noexcept {
  const auto Found = RunningTimers().find(Timer);
  if (Found == RunningTimers().end()) return;
  try {
    Found->second->IdleEditor();
  } catch (...) {
  }
}

}  // namespace

TEditorIdleTimer::TEditorIdleTimer(TModuleDriver& Driver, unsigned PeriodMs)
    : FTimer(SetTimer(nullptr, 0, PeriodMs, &Tick)) {
  if (FTimer) RunningTimers()[FTimer] = &Driver;
}

TEditorIdleTimer::~TEditorIdleTimer() {
  if (!FTimer) return;
  KillTimer(nullptr, FTimer);
  RunningTimers().erase(FTimer);
}
