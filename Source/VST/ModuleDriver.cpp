#include "VST/ModuleDriver.h"

#include <algorithm>
#include <cmath>

#include "Core/Application.h"
#include "VST/BlockCall.h"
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

}  // namespace

TModuleDriver::TModuleDriver(const TPluginDescription& Plugin) : FPlugin(Plugin), FModule(OpenedModule(Plugin)) {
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
}

const TCustomVstParameterProperty& TModuleDriver::Parameter(int Index) const {
  return FModule->ParameterProperties().Items(Index);
}

void TModuleDriver::SetParameter(int Index, float Value) {
  if (!IsParameterIndex(Index) || !std::isfinite(Value)) return;
  FModule->StoreParameter(Index, Parameter(Index).InRange(Value));
}

std::optional<TParameterText> TModuleDriver::DisplayOf(int Index, float Value) {
  if (!IsParameterIndex(Index) || !std::isfinite(Value)) return std::nullopt;
  if (!FTexts) FTexts = std::make_unique<TModuleDriver>(FPlugin);
  FTexts->SetParameter(Index, Value);
  return TParameterText{FTexts->Module().GetParameterDisplay(Index), FTexts->Module().GetParameterLabel(Index)};
}

void TModuleDriver::Process(float** Inputs, float** Outputs, TVstInt32 SampleFrames) {
  RunBlock<float>([this]() -> TBasicVSTModule* { return FModule; }, &TBasicVSTModule::HostCallProcess32Replacing,
                  Inputs, Outputs, SampleFrames);
}

void TModuleDriver::Process(double** Inputs, double** Outputs, TVstInt32 SampleFrames) {
  RunBlock<double>([this]() -> TBasicVSTModule* { return FModule; }, &TBasicVSTModule::HostCallProcess64Replacing,
                   Inputs, Outputs, SampleFrames);
}

float TModuleDriver::ReadMeter(std::size_t Meter) const {
  const TMeterDescription& Description = FPlugin.Meters[Meter];
  const double Level = Description.Read(*FModule);
  return std::isnan(Level) ? Description.Minimum_dB
                           : std::clamp(static_cast<float>(Level), Description.Minimum_dB, Description.Maximum_dB);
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
  if (!FEditListener || !IsParameterIndex(Index)) return;
  if (Opcode == amBeginEdit) FEditListener->BeginEdit(Index);
  if (Opcode == amAutomate) FEditListener->Automate(Index);
  if (Opcode == amEndEdit) FEditListener->EndEdit(Index);
}

std::vector<std::uint8_t> TModuleDriver::SaveState() { return SaveModuleState(*FModule); }

bool TModuleDriver::LoadState(std::span<const std::uint8_t> State) { return LoadModuleState(*FModule, State); }
