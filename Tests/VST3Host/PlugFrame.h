// The host's frame around a plug-in view, with the run loop of Linux hosts:
// it keeps the timers the view registers, and the test's event loop fires
// them (FireTimers). It watches no descriptors.
#pragma once

#include "HostObject.h"

#include <map>

class TPlugFrame final : public THostObject<Vst3::IPlugFrame, Vst3::IRunLoop> {
 public:
  // The registered timers and their intervals.
  const std::map<Vst3::ITimerHandler*, Vst3::TTimerInterval>& Timers() const { return FTimers; }
  void FireTimers();

  // The view keeps its size: a request to change it is refused.
  Vst3::TResult VST3_CALL ResizeView(Vst3::IPlugView*, Vst3::TViewRect*) override { return Vst3::kResultFalse; }

  Vst3::TResult VST3_CALL RegisterEventHandler(Vst3::IEventHandler*, Vst3::TFileDescriptor) override {
    return Vst3::kNotImplemented;
  }
  Vst3::TResult VST3_CALL UnregisterEventHandler(Vst3::IEventHandler*) override { return Vst3::kNotImplemented; }
  Vst3::TResult VST3_CALL RegisterTimer(Vst3::ITimerHandler* Handler, Vst3::TTimerInterval Milliseconds) override;
  Vst3::TResult VST3_CALL UnregisterTimer(Vst3::ITimerHandler* Handler) override;

 private:
  std::map<Vst3::ITimerHandler*, Vst3::TTimerInterval> FTimers;
};
