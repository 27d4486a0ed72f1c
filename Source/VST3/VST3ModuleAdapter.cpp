#include "VST3ModuleAdapter.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Core/Application.h"
#include "Core/DenormalGuard.h"
#include "LV2Ports.h"
#include "OmbrelDM.h"

namespace {

// The VST version the module's host handshake asks for.
constexpr TVstIntPtr kHostVersion = 2400;

// A state holds each parameter's real value in parameter order, a 32-bit IEEE float, little-endian.
constexpr std::size_t kValueSize = sizeof(std::uint32_t);

void WriteValue(std::uint8_t* Bytes, float Value) {
  const auto Bits = std::bit_cast<std::uint32_t>(Value);
  for (std::size_t i = 0; i < kValueSize; ++i) Bytes[i] = static_cast<std::uint8_t>(Bits >> (8 * i));
}

float ReadValue(const std::uint8_t* Bytes) {
  std::uint32_t Bits = 0;
  for (std::size_t i = 0; i < kValueSize; ++i) Bits |= static_cast<std::uint32_t>(Bytes[i]) << (8 * i);
  return std::bit_cast<float>(Bits);
}

// Each parameter's kind, as the LV2 port table declares it.
TVST3ParamKind KindOf(int Index) {
  switch (kControlPorts[static_cast<std::size_t>(Index)].Kind) {
    case TControlKind::Enabled: return TVST3ParamKind::Bypass;  // "On/Off" 1 bypasses, as VST 3's bypass
    case TControlKind::Enumeration: return TVST3ParamKind::Enumeration;
    case TControlKind::Plain: break;
  }
  return TVST3ParamKind::Plain;
}

int StepCountOf(const TCustomVstParameterProperty& Property, TVST3ParamKind Kind) {
  if (Kind == TVST3ParamKind::Bypass || Property.Flags().Contains(ppfParameterIsSwitch)) return 1;
  if (Kind == TVST3ParamKind::Enumeration) return static_cast<int>(std::abs(Property.Max() - Property.Min()));
  return 0;
}

float InRange(const TCustomVstParameterProperty& Property, float Value) {
  return std::clamp(Value, std::min(Property.Min(), Property.Max()), std::max(Property.Min(), Property.Max()));
}

// The module's host: the handshake, and the editor's announcements to the listener.
TVstIntPtr VST_CALL HostCallback(TVSTEffect* Effect, TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr, void*, float Opt) {
  if (Opcode == amVersion) return kHostVersion;
  auto* Listener = Effect ? reinterpret_cast<TVST3EditListener*>(Effect->ReservedForHost) : nullptr;
  // Once the editor announces the begin and end of a drag (amBeginEdit, amEndEdit), they go to the
  // listener here, and the listener stops wrapping each change in a gesture of its own.
  if (Listener && Opcode == amAutomate) Listener->Edited(Index, Opt);
  return 0;
}

}  // namespace

void TVST3ModuleAdapter::TCloser::operator()(TOmbrelDataModule* Module) const noexcept {
  try {
    Module->HostCallClose(0, 0, nullptr, 0.0f);
  } catch (...) {
  }
}

TVST3ModuleAdapter::TOpened TVST3ModuleAdapter::Open() {
  auto* Module = new TOmbrelDataModule(&Application());
  try {
    Module->AfterConstruction();
  } catch (...) {
    Module->Free();
    throw;
  }
  TOpened Opened(Module);
  Module->HostCallOpen(0, 0, nullptr, 0.0f);
  return Opened;
}

// The callback is given once the module is open, so the opening values are not announced.
TVST3ModuleAdapter::TVST3ModuleAdapter(TVST3EditListener& Listener) : FModule(Open()) {
  for (int i = 0; i < ParameterCount(); ++i) FDefaults.push_back(NormalisedValue(i));
  FModule->Effect()->ReservedForHost = reinterpret_cast<TVstIntPtr>(&Listener);
  FModule->SetAudioMaster(&HostCallback);
}

TVST3ModuleAdapter::~TVST3ModuleAdapter() { FModule->Effect()->ReservedForHost = 0; }

TVST3Identity TVST3ModuleAdapter::Identity() {
  const TOpened Module = Open();
  return {Module->EffectName(), Module->VendorName(), Module->Version()};
}

void TVST3ModuleAdapter::Setup(double SampleRate, int MaxFrames) {
  FModule->HostCallSetSampleRate(0, 0, nullptr, static_cast<float>(SampleRate));
  FModule->HostCallSetBlockSize(0, MaxFrames, nullptr, 0.0f);
}

void TVST3ModuleAdapter::Activate() { FModule->HostCallMainsChanged(0, 1, nullptr, 0.0f); }

void TVST3ModuleAdapter::Deactivate() { FModule->HostCallMainsChanged(0, 0, nullptr, 0.0f); }

int TVST3ModuleAdapter::ParameterCount() const { return FModule->ParameterProperties().Count(); }

TVST3ParamDescription TVST3ModuleAdapter::Parameter(int Index) const {
  const TCustomVstParameterProperty& Property = FModule->ParameterProperties().Items(Index);
  const TVST3ParamKind Kind = KindOf(Index);
  return {Property.DisplayName(),
          Property.ShortLabel(),
          Property.OnCustomParameterLabel ? std::string() : Property.Units(),
          StepCountOf(Property, Kind),
          FDefaults[static_cast<std::size_t>(Index)],
          Kind,
          Property.CanBeAutomated()};
}

double TVST3ModuleAdapter::NormalisedValue(int Index) const { return FModule->HostCallGetParameter(Index); }

void TVST3ModuleAdapter::SetNormalisedValue(int Index, double Value) {
  FModule->HostCallSetParameter(Index, static_cast<float>(Value));
}

double TVST3ModuleAdapter::PlainOf(int Index, double Normalised) const {
  if (!IsParameter(Index)) return 0;
  return FModule->ParameterProperties().Items(Index).VSTParameter2Parameter(static_cast<float>(Normalised));
}

double TVST3ModuleAdapter::NormalisedOf(int Index, double Plain) const {
  if (!IsParameter(Index)) return 0;
  return FModule->ParameterProperties().Items(Index).Parameter2VSTParameter(static_cast<float>(Plain));
}

std::string TVST3ModuleAdapter::ValueText(int Index, double Normalised) {
  if (!IsParameter(Index)) return {};
  if (!FTextModule) FTextModule = Open();
  TCustomVstParameterProperty& Property = FTextModule->ParameterProperties().Items(Index);
  FTextModule->StoreParameter(Index, Property.VSTParameter2Parameter(static_cast<float>(Normalised)));
  const std::string Display = FTextModule->GetParameterDisplay(Index);
  return Property.OnCustomParameterLabel ? Display + " " + FTextModule->GetParameterLabel(Index) : Display;
}

void TVST3ModuleAdapter::Process(float** Inputs, float** Outputs, std::int32_t Frames) {
  TDenormalGuard Denormals;
  FModule->HostCallProcess32Replacing(Inputs, Outputs, Frames);
}

void TVST3ModuleAdapter::Process(double** Inputs, double** Outputs, std::int32_t Frames) {
  TDenormalGuard Denormals;
  FModule->HostCallProcess64Replacing(Inputs, Outputs, Frames);
}

std::vector<std::uint8_t> TVST3ModuleAdapter::SaveState() const {
  std::vector<std::uint8_t> State(static_cast<std::size_t>(ParameterCount()) * kValueSize);
  for (int i = 0; i < ParameterCount(); ++i)
    WriteValue(State.data() + static_cast<std::size_t>(i) * kValueSize, FModule->GetParameter(i));
  return State;
}

// Parameters are only ever added at the end: an older state with fewer values sets those it has. A state that
// is not a whole number of values, holds more values than there are parameters or one that is no finite
// number is refused whole. Each value is stored as the plug-in stores a real value (its handlers run).
bool TVST3ModuleAdapter::LoadState(std::span<const std::uint8_t> State) {
  const std::size_t Count = State.size() / kValueSize;
  if (State.size() % kValueSize != 0 || Count > static_cast<std::size_t>(ParameterCount())) return false;
  for (std::size_t i = 0; i < Count; ++i)
    if (!std::isfinite(ReadValue(State.data() + i * kValueSize))) return false;
  for (std::size_t i = 0; i < Count; ++i) {
    const int Index = static_cast<int>(i);
    const TCustomVstParameterProperty& Property = FModule->ParameterProperties().Items(Index);
    FModule->StoreParameter(Index, InRange(Property, ReadValue(State.data() + i * kValueSize)));
  }
  return true;
}

int TVST3ModuleAdapter::EditorWidth() const { return FModule->EditorFormClass().Width; }

int TVST3ModuleAdapter::EditorHeight() const { return FModule->EditorFormClass().Height; }

bool TVST3ModuleAdapter::OpenEditor(void* ParentWindow) {
  return FModule->HostCallEditOpen(0, 0, ParentWindow, 0.0f) == 1;
}

void TVST3ModuleAdapter::IdleEditor() { FModule->HostCallEditIdle(0, 0, nullptr, 0.0f); }

void TVST3ModuleAdapter::CloseEditor() { FModule->HostCallEditClose(0, 0, nullptr, 0.0f); }
