// One instance of a VST 3 plug-in driven as a host drives it: the component
// created from the factory and initialised with the host's application object,
// its audio processor, and its controller (the component itself, or a second
// object from the controller class, connected to it); processing set up and
// blocks processed with parameter changes; states saved and loaded; all torn
// down in the host's order.
#pragma once

#include "HostApplication.h"
#include "MemoryStream.h"
#include "ParameterChanges.h"
#include "VST3Module.h"

#include <optional>
#include <string>
#include <vector>

// The host's objects shared by the instances it creates.
struct THostContext {
  THostApplication Application;
  TComponentHandler Handler;
  // The references all of them hold.
  Vst3::TUInt32 References() const { return Application.References() + Handler.References(); }
};

template <class TSample>
struct TStereo {
  std::vector<TSample> Left, Right;
};

struct TParameter {
  Vst3::TParamID Id;
  std::string Title, Units;
  Vst3::TInt32 StepCount;
  Vst3::TParamValue Default;  // normalised
  double Min, Max;            // plain values at 0 and 1
  Vst3::TInt32 Flags;
};

// What the plug-in's objects counted on their last release: 0 when nothing else holds them.
struct TTeardown {
  Vst3::TUInt32 Component = 0, Controller = 0;
};

class TVST3Plugin {
 public:
  // Throws std::runtime_error naming the call that failed.
  TVST3Plugin(TVST3Module& Module, const Vst3::TUID ClassId, THostContext& Host);
  ~TVST3Plugin();
  TVST3Plugin(const TVST3Plugin&) = delete;
  TVST3Plugin& operator=(const TVST3Plugin&) = delete;

  bool HasSeparateController() const { return FSeparateController; }
  std::vector<TParameter> Parameters() const;
  // The value the controller holds.
  Vst3::TParamValue ParamNormalized(Vst3::TParamID Id) const { return FController->GetParamNormalized(Id); }
  // The controller's conversions and texts of a value.
  double PlainOf(Vst3::TParamID Id, Vst3::TParamValue Normalized) const {
    return FController->NormalizedParamToPlain(Id, Normalized);
  }
  Vst3::TParamValue NormalizedOf(Vst3::TParamID Id, double Plain) const {
    return FController->PlainParamToNormalized(Id, Plain);
  }
  std::string ValueText(Vst3::TParamID Id, Vst3::TParamValue Normalized) const;
  bool CanProcess(Vst3::TInt32 SymbolicSampleSize) const;
  // The controller's editor view, the caller's to release; null when it has none.
  Vst3::IPlugView* CreateEditorView() const { return FController->CreateView(Vst3::kViewTypeEditor); }

  // Stereo on the main buses, the other buses as they are, then setup, activation and processing on.
  void Start(Vst3::TSampleRate SampleRate, Vst3::TInt32 MaxBlock, Vst3::TInt32 SymbolicSampleSize);
  // One block on the main buses (silence on the others), with the changes if given.
  template <class TSample>
  TStereo<TSample> Process(const TStereo<TSample>& In, TParameterChanges* Changes = nullptr);

  // The component's state, and loading one: into the component, then into the controller.
  std::vector<char> ComponentState() const;
  void LoadComponentState(const std::vector<char>& State);
  // None when the controller keeps no state of its own.
  std::optional<std::vector<char>> ControllerState() const;
  void LoadControllerState(const std::vector<char>& State);

  // Processing off, controller and component disconnected, terminated and released.
  TTeardown Close();

 private:
  void Connect();
  void SetBusArrangements();
  std::vector<Vst3::TInt32> ActivateBuses(Vst3::TBusDirection Direction);

  Vst3::TInt32 FSampleSize = Vst3::sssSample32;
  bool FSeparateController = false, FActive = false, FConnected = false;
  Vst3::IComponent* FComponent = nullptr;
  Vst3::IAudioProcessor* FProcessor = nullptr;
  Vst3::IEditController* FController = nullptr;
  Vst3::IConnectionPoint* FComponentPoint = nullptr;
  Vst3::IConnectionPoint* FControllerPoint = nullptr;
  std::vector<Vst3::TInt32> FInputChannels, FOutputChannels;  // per bus
  TEmptyEventList FEvents;
};
