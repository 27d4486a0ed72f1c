// One instance of the plug-in as a VST 3 host sees it: a component that is its
// own controller, and the translation of the host's calls into the module's
// (VST3ModuleAdapter.h).
//  - One stereo input bus and one stereo output bus, 32- and 64-bit samples,
//    no event bus.
//  - A parameter's id is its index; its normalised value is the VST 2.4
//    host's. A block runs in pieces split at its parameter changes' sample
//    offsets; each change is applied between two pieces exactly as a VST 2.4
//    host's setParameter between two blocks, so a block with a change at k
//    sounds as a block of k frames, the change, and a block of the rest.
//  - The controller keeps the values the host gave it for its own display;
//    only the process call's changes and the component's state reach the
//    audio, so a value the host shows never overtakes its automation.
//  - The state is the module's (the current program's values); the
//    controller keeps none of its own.
//  - The editor's gestures reach the host as a begin edit, a perform edit for
//    each value stored, and an end edit; a change the editor makes outside a
//    gesture (a click on the lamp, a menu item) is a gesture of its own.
#pragma once

#include <memory>
#include <vector>

#include "VST/ParameterEdits.h"
#include "VST3ChangeSchedule.h"
#include "VST3ModuleAdapter.h"
#include "VST3Object.h"

// IComponent and IEditController name their state calls alike; these rename
// them, so that one object can implement both.
class TVST3ComponentCalls : public Vst3::IComponent {
 public:
  Vst3::TResult VST3_CALL SetState(Vst3::IBStream* State) final { return ComponentSetState(State); }
  Vst3::TResult VST3_CALL GetState(Vst3::IBStream* State) final { return ComponentGetState(State); }
  virtual Vst3::TResult ComponentSetState(Vst3::IBStream* State) = 0;
  virtual Vst3::TResult ComponentGetState(Vst3::IBStream* State) = 0;

 protected:
  ~TVST3ComponentCalls() = default;
};

class TVST3ControllerCalls : public Vst3::IEditController {
 public:
  Vst3::TResult VST3_CALL SetState(Vst3::IBStream* State) final { return ControllerSetState(State); }
  Vst3::TResult VST3_CALL GetState(Vst3::IBStream* State) final { return ControllerGetState(State); }
  virtual Vst3::TResult ControllerSetState(Vst3::IBStream* State) = 0;
  virtual Vst3::TResult ControllerGetState(Vst3::IBStream* State) = 0;

 protected:
  ~TVST3ControllerCalls() = default;
};

class TVST3Instance final : public TVST3Object<TVST3ComponentCalls, Vst3::IAudioProcessor, TVST3ControllerCalls>,
                            private TModuleEditListener {
 public:
  // Raises when the module cannot be built.
  TVST3Instance();
  ~TVST3Instance() override;

  TVST3ModuleAdapter& Module() { return *FModule; }

  // IPluginBase, for the component and the controller alike.
  Vst3::TResult VST3_CALL Initialize(Vst3::FUnknown* Context) override;
  Vst3::TResult VST3_CALL Terminate() override;

  // IComponent.
  Vst3::TResult VST3_CALL GetControllerClassId(Vst3::TUID ClassId) override;
  Vst3::TResult VST3_CALL SetIoMode(Vst3::TIoMode Mode) override;
  Vst3::TInt32 VST3_CALL GetBusCount(Vst3::TMediaType Type, Vst3::TBusDirection Direction) override;
  Vst3::TResult VST3_CALL GetBusInfo(Vst3::TMediaType Type, Vst3::TBusDirection Direction, Vst3::TInt32 Index,
                                     Vst3::TBusInfo& Bus) override;
  Vst3::TResult VST3_CALL GetRoutingInfo(Vst3::TRoutingInfo& InInfo, Vst3::TRoutingInfo& OutInfo) override;
  Vst3::TResult VST3_CALL ActivateBus(Vst3::TMediaType Type, Vst3::TBusDirection Direction, Vst3::TInt32 Index,
                                      Vst3::TBool State) override;
  Vst3::TResult VST3_CALL SetActive(Vst3::TBool State) override;
  Vst3::TResult ComponentSetState(Vst3::IBStream* State) override;
  Vst3::TResult ComponentGetState(Vst3::IBStream* State) override;

  // IAudioProcessor.
  Vst3::TResult VST3_CALL SetBusArrangements(Vst3::TSpeakerArrangement* Inputs, Vst3::TInt32 NumIns,
                                             Vst3::TSpeakerArrangement* Outputs, Vst3::TInt32 NumOuts) override;
  Vst3::TResult VST3_CALL GetBusArrangement(Vst3::TBusDirection Direction, Vst3::TInt32 Index,
                                            Vst3::TSpeakerArrangement& Arrangement) override;
  Vst3::TResult VST3_CALL CanProcessSampleSize(Vst3::TInt32 SymbolicSampleSize) override;
  Vst3::TUInt32 VST3_CALL GetLatencySamples() override { return 0; }
  Vst3::TResult VST3_CALL SetupProcessing(Vst3::TProcessSetup& Setup) override;
  Vst3::TResult VST3_CALL SetProcessing(Vst3::TBool) override { return Vst3::kResultOk; }
  Vst3::TResult VST3_CALL Process(Vst3::TProcessData& Data) override;
  Vst3::TUInt32 VST3_CALL GetTailSamples() override { return Vst3::kNoTail; }

  // IEditController.
  Vst3::TResult VST3_CALL SetComponentState(Vst3::IBStream* State) override;
  Vst3::TResult ControllerSetState(Vst3::IBStream* State) override;
  Vst3::TResult ControllerGetState(Vst3::IBStream* State) override;
  Vst3::TInt32 VST3_CALL GetParameterCount() override;
  Vst3::TResult VST3_CALL GetParameterInfo(Vst3::TInt32 ParamIndex, Vst3::TParameterInfo& Info) override;
  Vst3::TResult VST3_CALL GetParamStringByValue(Vst3::TParamID Id, Vst3::TParamValue ValueNormalized,
                                                Vst3::TString128 String) override;
  Vst3::TResult VST3_CALL GetParamValueByString(Vst3::TParamID Id, Vst3::TChar16* String,
                                                Vst3::TParamValue& ValueNormalized) override;
  Vst3::TParamValue VST3_CALL NormalizedParamToPlain(Vst3::TParamID Id, Vst3::TParamValue ValueNormalized) override;
  Vst3::TParamValue VST3_CALL PlainParamToNormalized(Vst3::TParamID Id, Vst3::TParamValue PlainValue) override;
  Vst3::TParamValue VST3_CALL GetParamNormalized(Vst3::TParamID Id) override;
  Vst3::TResult VST3_CALL SetParamNormalized(Vst3::TParamID Id, Vst3::TParamValue Value) override;
  Vst3::TResult VST3_CALL SetComponentHandler(Vst3::IComponentHandler* Handler) override;
  Vst3::IPlugView* VST3_CALL CreateView(Vst3::TIDString Name) override;

 private:
  bool IsParameter(Vst3::TParamID Id) const { return Id < FControllerValues.size(); }
  // The controller shows what the module holds.
  void ShowModuleValues();
  template <class TSample>
  void RunPieces(Vst3::TProcessData& Data);
  // The editor's edits, on the editor's thread.
  void BeginEdit(int Index) override;
  void Automate(int Index) override;
  void EndEdit(int Index) override;

  std::unique_ptr<TVST3ModuleAdapter> FModule;
  TVST3ChangeSchedule FSchedule;
  std::vector<Vst3::TParamValue> FControllerValues;
  // The editor's gestures in progress.
  TParameterEdits FGestures;
  Vst3::IComponentHandler* FHandler = nullptr;
};
