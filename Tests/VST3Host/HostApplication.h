// The host's objects a plug-in reaches outside the process call: the host
// application it is initialised with, and the component handler that receives
// the controller's edits and records them.
#pragma once

#include "HostObject.h"

#include <vector>

class THostApplication final : public THostObject<Vst3::IHostApplication> {
 public:
  Vst3::TResult VST3_CALL GetName(Vst3::TString128 Name) override;
  // The host creates no objects for the plug-in.
  Vst3::TResult VST3_CALL CreateInstance(Vst3::TUID ClassId, Vst3::TUID InterfaceId, void** Object) override;
};

class TComponentHandler final : public THostObject<Vst3::IComponentHandler> {
 public:
  enum TEditKind { ekBegin, ekPerform, ekEnd };
  struct TEdit {
    TEditKind Kind;
    Vst3::TParamID Id;
    Vst3::TParamValue Value;  // of a perform
  };

  const std::vector<TEdit>& Edits() const { return FEdits; }

  Vst3::TResult VST3_CALL BeginEdit(Vst3::TParamID Id) override;
  Vst3::TResult VST3_CALL PerformEdit(Vst3::TParamID Id, Vst3::TParamValue ValueNormalized) override;
  Vst3::TResult VST3_CALL EndEdit(Vst3::TParamID Id) override;
  // Nothing to reload: the host asks the controller for everything when it needs it.
  Vst3::TResult VST3_CALL RestartComponent(Vst3::TInt32) override { return Vst3::kResultOk; }

 private:
  std::vector<TEdit> FEdits;
};

// The event lists of a plug-in without an event bus: nothing in, nothing taken out.
class TEmptyEventList final : public THostObject<Vst3::IEventList> {
 public:
  Vst3::TInt32 VST3_CALL GetEventCount() override { return 0; }
  Vst3::TResult VST3_CALL GetEvent(Vst3::TInt32, Vst3::TEvent&) override { return Vst3::kInvalidArgument; }
  Vst3::TResult VST3_CALL AddEvent(Vst3::TEvent&) override { return Vst3::kResultFalse; }
};
