// One opened module behind a format's binding (LV2, VST 3, CLAP): the
// operations every host asks for, in the host's terms, and nothing of any
// format. A binding translates its host's calls into these and back. Each
// operation is the one its VST 2.4 counterpart runs, so a module behaves the
// same in every format:
//  - Activate and Deactivate: effMainsChanged's resume and suspend; activating
//    also clears the module's history (TPluginDescription::ClearHistory), as the
//    formats other than VST 2.4 ask of an activation;
//  - SetSampleRate and SetMaxBlockSize: effSetSampleRate and effSetBlockSize;
//  - SetParameter: the module's real-value storage (its change handlers, its
//    lock, the editor's follow-up), as the plug-in's own changes store;
//  - SetNormalisedParameter and NormalisedParameter: setParameter and
//    getParameter, with their refusal of a non-finite value and their exact
//    read-back;
//  - DefaultValue: the value the parameter holds once the module is open,
//    as effOpen leaves it;
//  - DisplayOf: effGetParamDisplay and effGetParamLabel, for a value the
//    module need not hold;
//  - Process: the road of the record's process entries (BlockCall.h), with the
//    host's bypass switch (the parameter designated as one) cross-faded, as the
//    formats other than VST 2.4 ask (BypassCrossfade.h);
//  - the state: ModuleState.h;
//  - the editor: effEditGetRect's size, effEditOpen, effEditIdle and
//    effEditClose;
//  - the edit listener: the editor's announcements to its host (amBeginEdit,
//    amAutomate, amEndEdit), which a binding forwards to its own host.
//
// Identities. Hosts store a parameter's index (VST 2.4, LV2's port index), its
// symbol (LV2) and its id (VST 3, CLAP) in their sessions. The id of parameter
// i is i. Parameters and meters are only ever added at the end of their
// tables, never removed, reordered or renumbered, and a symbol never changes.
//
// Threads: the parameter operations on any thread; Process and ReadMeter on
// the audio thread; the others on the host's main thread, which is the
// editor's, and on which a listener hears the edits.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "DSP/LevelConversion.h"
#include "VST/BlockCall.h"
#include "VST/BypassCrossfade.h"
#include "VST/PluginDescription.h"
#include "VST/VSTModule.h"

// What the module's editor tells its host while the user moves a control:
// the gesture's begin, each value it stores, the gesture's end. Index names a
// parameter; the value is the parameter's (TModuleDriver::ParameterValue).
class TModuleEditListener {
 public:
  virtual void BeginEdit(int Index) = 0;
  virtual void Automate(int Index) = 0;
  virtual void EndEdit(int Index) = 0;

 protected:
  ~TModuleEditListener() = default;
};

// What a host shows for a parameter's value: its display text and its label (the unit).
struct TParameterText {
  std::string Display, Label;

  bool operator==(const TParameterText&) const = default;
};

class TModuleDriver {
 public:
  // Builds, configures and opens the plug-in's module as a VST 2.4 host's
  // entry call and effOpen do, but without a host callback: the module's calls
  // into a host answer 0. Raises on failure; a module half built is freed.
  explicit TModuleDriver(const TPluginDescription& Plugin);
  // Closes the module as effClose does: OnClose runs, then the module is destroyed. The listener hears
  // nothing of it, not even the end of a gesture the closing cuts short.
  ~TModuleDriver();
  TModuleDriver(const TModuleDriver&) = delete;
  TModuleDriver& operator=(const TModuleDriver&) = delete;

  // For the editor and the description writers.
  TVSTModule& Module() const { return *FModule; }
  const TPluginDescription& Plugin() const { return FPlugin; }

  void Activate();
  void Deactivate() { FModule->Suspend(); }
  void SetSampleRate(double SampleRate);
  void SetMaxBlockSize(TVstInt32 Frames) { FModule->SetBlockSize(Frames); }

  int ParameterCount() const { return FModule->ParameterProperties().Count(); }
  // Index within 0 ... ParameterCount() - 1; its id in the formats that number parameters.
  const TCustomVstParameterProperty& Parameter(int Index) const;
  static std::uint32_t ParameterId(int Index) { return static_cast<std::uint32_t>(Index); }
  // The real value.
  float ParameterValue(int Index) const { return FModule->GetParameter(Index); }
  // The real value the parameter opened with: what a host resets it to.
  float DefaultValue(int Index) const { return FDefaults[static_cast<std::size_t>(Index)]; }
  // Stores Value held within the parameter's range; nothing is announced to a
  // host. A value that is no finite number, or an index outside the
  // parameters, is refused: nothing runs or changes.
  void SetParameter(int Index, float Value);
  // The texts of Value held within the parameter's range, whatever the parameter holds; none for a value that
  // is no finite number or an index outside the parameters. A module's display and label handlers read the
  // value the module holds, so a second module of the plug-in's, opened on the first call and never
  // processing, holds Value for them: this one changes nothing. On the main thread.
  std::optional<TParameterText> DisplayOf(int Index, float Value);
  float NormalisedParameter(int Index) const { return FModule->HostCallGetParameter(Index); }
  void SetNormalisedParameter(int Index, float Value);

  // Inline, as the record's process entries are: a binding's run makes no call before the module's handler.
  void Process(float** Inputs, float** Outputs, TVstInt32 SampleFrames) {
    ProcessBlock(Inputs, Outputs, SampleFrames, &TBasicVSTModule::HostCallProcess32Replacing);
  }
  void Process(double** Inputs, double** Outputs, TVstInt32 SampleFrames) {
    ProcessBlock(Inputs, Outputs, SampleFrames, &TBasicVSTModule::HostCallProcess64Replacing);
  }

  std::span<const TMeterDescription> Meters() const { return FPlugin.Meters; }
  // The level of one of Meters() as the module measures it, an amplitude; what it reads in dB, held within the
  // meter's range (a level that is no number reads as the minimum); and the two together.
  double MeterLevel(const TMeterDescription& Meter) const { return Meter.Level(*FModule); }
  static float MeterReading(const TMeterDescription& Meter, double Level) {
    const double Level_dB = LinearToDecibel(Level);
    return std::isnan(Level_dB) ? Meter.Minimum_dB
                                : std::clamp(static_cast<float>(Level_dB), Meter.Minimum_dB, Meter.Maximum_dB);
  }
  float ReadMeter(std::size_t Meter) const {
    const TMeterDescription& Description = FPlugin.Meters[Meter];
    return MeterReading(Description, MeterLevel(Description));
  }
  // Shows the module a level measured elsewhere, held within the meter's range; one that is not finite is refused.
  void ShowMeter(std::size_t Meter, float Level_dB);

  // The edits reach Listener from now on, or nothing for null. The first listener gives the module a host
  // callback of the driver's, which answers the handshake and nothing but the edits: what the module
  // announced before (its opening values) reached no one.
  void SetEditListener(TModuleEditListener* Listener);

  std::vector<std::uint8_t> SaveState();
  // False, changing nothing, when the state is refused.
  bool LoadState(std::span<const std::uint8_t> State);

  int EditorWidth() const { return FModule->EditorFormClass().Width; }
  int EditorHeight() const { return FModule->EditorFormClass().Height; }
  // The editor as a child of the host's native window (an X window id, an HWND).
  bool OpenEditor(void* ParentWindow) { return FModule->HostCallEditOpen(0, 0, ParentWindow, 0.0f) == 1; }
  void IdleEditor() { FModule->HostCallEditIdle(0, 0, nullptr, 0.0f); }
  void CloseEditor() { FModule->HostCallEditClose(0, 0, nullptr, 0.0f); }

 private:
  bool IsParameterIndex(int Index) const { return Index >= 0 && Index < ParameterCount(); }
  static TVstIntPtr VST_CALL HostCallback(TVSTEffect* Effect, TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr Value,
                                          void* Ptr, float Opt);
  void Announce(TVstInt32 Opcode, int Index);
  // The bypass: the state the module's switch, if it has one, now stands in, for the cross-fade to go to.
  bool SwitchBypasses() const;
  void NoteBypassSwitch() { FBypass.Request(SwitchBypasses()); }
  // A block of the module's processing alone takes the record's road; a fade or the bypass, the cross-fade's.
  template <typename TSample>
  [[gnu::always_inline]] void ProcessBlock(TSample** Inputs, TSample** Outputs, TVstInt32 SampleFrames,
                                           TBlockHandler<TSample> Handler) {
    RunBlockWith([this]() -> TBasicVSTModule* { return FModule; }, Inputs, Outputs, SampleFrames,
                 [&](TBasicVSTModule& Module) {
                   if (FBypass.ProcessesAlone())
                     (Module.*Handler)(Inputs, Outputs, SampleFrames);
                   else
                     FBypass.Process<TSample>(Inputs, Outputs, static_cast<std::uint32_t>(SampleFrames));
                 });
  }

  const TPluginDescription& FPlugin;
  TVSTModule* FModule;
  // The parameter designated as the host's bypass switch, or -1.
  const int FBypassSwitch;
  TBypassCrossfade FBypass;
  std::vector<float> FDefaults;
  TModuleEditListener* FEditListener = nullptr;
  // The module that formats values for DisplayOf.
  std::unique_ptr<TModuleDriver> FTexts;
};
