#include "VST/ModuleDriver.h"

#include <algorithm>
#include <cmath>

#include "Core/Application.h"
#include "VST/ModuleState.h"

namespace {

// The VST version the module's host handshake asks for.
constexpr TVstIntPtr kHostVersion = 2400;

TVSTModule* OpenedModule(const TPluginDescription& Plugin) {
  TVSTModule* Module = Plugin.NewModule(&Application());
  try {
    Module->AfterConstruction();
  } catch (...) {
    Module->Free();
    throw;
  }
  try {
    Module->HostCallOpen(0, 0, nullptr, 0.0f);
  } catch (...) {
    Module->HostCallClose(0, 0, nullptr, 0.0f);
    throw;
  }
  return Module;
}

int BypassSwitchOf(TVSTModule& Module) {
  for (int i = 0; i < Module.ParameterProperties().Count(); ++i)
    if (IsBypassSwitch(Module.ParameterProperties().Items(i).Designation())) return i;
  return -1;
}

}  // namespace

TModuleDriver::TModuleDriver(const TPluginDescription& Plugin)
    : FPlugin(Plugin),
      FModule(OpenedModule(Plugin)),
      FBypassSwitch(BypassSwitchOf(*FModule)),
      FBypass(*FModule, SwitchBypasses()) {
  try {
    for (int i = 0; i < ParameterCount(); ++i) FDefaults.push_back(ParameterValue(i));
  } catch (...) {
    FModule->HostCallClose(0, 0, nullptr, 0.0f);
    throw;
  }
}

TModuleDriver::~TModuleDriver() {
  FEditListener = nullptr;
  try {
    FModule->HostCallClose(0, 0, nullptr, 0.0f);
  } catch (...) {
  }
}

// effMainsChanged's resume, then a new instance's start: LV2, VST 3 and CLAP
// require an activation to forget every earlier block.
void TModuleDriver::Activate() {
  FModule->Resume();
  if (FPlugin.ClearHistory) FPlugin.ClearHistory(*FModule);
  FBypass.Restart(FModule->SampleRate());
}

void TModuleDriver::SetSampleRate(double SampleRate) {
  FModule->SetSampleRate(static_cast<float>(SampleRate));
  FBypass.Restart(FModule->SampleRate());
}

const TCustomVstParameterProperty& TModuleDriver::Parameter(int Index) const {
  return FModule->ParameterProperties().Items(Index);
}

void TModuleDriver::SetParameter(int Index, float Value) {
  if (!IsParameterIndex(Index) || !std::isfinite(Value)) return;
  FModule->StoreParameter(Index, Parameter(Index).InRange(Value));
  if (Index == FBypassSwitch) NoteBypassSwitch();
}

void TModuleDriver::SetNormalisedParameter(int Index, float Value) {
  FModule->HostCallSetParameter(Index, Value);
  if (Index == FBypassSwitch) NoteBypassSwitch();
}

bool TModuleDriver::SwitchBypasses() const {
  return FBypassSwitch >= 0 && !Processes(Parameter(FBypassSwitch).Designation(), ParameterValue(FBypassSwitch));
}

std::optional<TParameterText> TModuleDriver::DisplayOf(int Index, float Value) {
  if (!IsParameterIndex(Index) || !std::isfinite(Value)) return std::nullopt;
  if (!FTexts) FTexts = std::make_unique<TModuleDriver>(FPlugin);
  FTexts->SetParameter(Index, Value);
  return TParameterText{FTexts->Module().GetParameterDisplay(Index), FTexts->Module().GetParameterLabel(Index)};
}

void TModuleDriver::ShowMeter(std::size_t Meter, float Level_dB) {
  const TMeterDescription& Description = FPlugin.Meters[Meter];
  if (std::isfinite(Level_dB))
    Description.Show(*FModule, std::clamp(Level_dB, Description.Minimum_dB, Description.Maximum_dB));
}

void TModuleDriver::SetEditListener(TModuleEditListener* Listener) {
  FEditListener = Listener;
  if (!Listener || FModule->AudioMaster()) return;
  FModule->Effect()->ReservedForHost = reinterpret_cast<TVstIntPtr>(this);
  FModule->SetAudioMaster(&HostCallback);
}

TVstIntPtr VST_CALL TModuleDriver::HostCallback(TVSTEffect* Effect, TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr,
                                                void*, float) {
  if (Opcode == amVersion) return kHostVersion;
  if (Effect && Effect->ReservedForHost)
    reinterpret_cast<TModuleDriver*>(Effect->ReservedForHost)->Announce(Opcode, Index);
  return 0;
}

void TModuleDriver::Announce(TVstInt32 Opcode, int Index) {
  if (Opcode == amAutomate && Index == FBypassSwitch) NoteBypassSwitch();  // the editor's switch fades too
  if (!FEditListener || !IsParameterIndex(Index)) return;
  if (Opcode == amBeginEdit) FEditListener->BeginEdit(Index);
  if (Opcode == amAutomate) FEditListener->Automate(Index);
  if (Opcode == amEndEdit) FEditListener->EndEdit(Index);
}

std::vector<std::uint8_t> TModuleDriver::SaveState() { return SaveModuleState(*FModule); }

bool TModuleDriver::LoadState(std::span<const std::uint8_t> State) {
  const bool Loaded = LoadModuleState(*FModule, State);
  NoteBypassSwitch();
  return Loaded;
}
