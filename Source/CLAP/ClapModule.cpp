#include "ClapModule.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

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

TClapParamKind KindOf(TControlKind Kind) {
  switch (Kind) {
    case TControlKind::Enabled: return TClapParamKind::Bypass;
    case TControlKind::Enumeration: return TClapParamKind::Enumeration;
    case TControlKind::Plain: break;
  }
  return TClapParamKind::Plain;
}

float InRange(const TCustomVstParameterProperty& Property, float Value) {
  return std::clamp(Value, std::min(Property.Min(), Property.Max()), std::max(Property.Min(), Property.Max()));
}

// The module's host: the handshake, and the editor's announcements to the listener.
TVstIntPtr VST_CALL HostCallback(TVSTEffect* Effect, TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr, void*, float) {
  if (Opcode == amVersion) return kHostVersion;
  auto* Listener = Effect ? reinterpret_cast<TClapEditListener*>(Effect->ReservedForHost) : nullptr;
  if (!Listener) return 0;
  if (Opcode == amAutomate) Listener->Edited(TClapEdit::Value, Index);
  if (Opcode == amBeginEdit) Listener->Edited(TClapEdit::GestureBegin, Index);
  if (Opcode == amEndEdit) Listener->Edited(TClapEdit::GestureEnd, Index);
  return 0;
}

}  // namespace

void TClapModule::TCloser::operator()(TOmbrelDataModule* Module) const noexcept {
  try {
    Module->HostCallClose(0, 0, nullptr, 0.0f);
  } catch (...) {
  }
}

TClapModule::TOpened TClapModule::Open() {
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
TClapModule::TClapModule(TClapEditListener& Listener) : FModule(Open()), FListener(Listener) {
  FModule->Effect()->ReservedForHost = reinterpret_cast<TVstIntPtr>(&FListener);
  FModule->SetAudioMaster(&HostCallback);
}

TClapModule::~TClapModule() { FModule->Effect()->ReservedForHost = 0; }

void TClapModule::Activate(double SampleRate, std::uint32_t MaxFrames) {
  FModule->HostCallSetSampleRate(0, 0, nullptr, static_cast<float>(SampleRate));
  FModule->HostCallSetBlockSize(0, static_cast<TVstIntPtr>(MaxFrames), nullptr, 0.0f);
  FModule->HostCallMainsChanged(0, 1, nullptr, 0.0f);
}

void TClapModule::Deactivate() { FModule->HostCallMainsChanged(0, 0, nullptr, 0.0f); }

void TClapModule::Reset() {
  Deactivate();
  FModule->HostCallMainsChanged(0, 1, nullptr, 0.0f);
}

int TClapModule::ParameterCount() const { return FModule->ParameterProperties().Count(); }

TClapParamDescription TClapModule::Parameter(int Index) const {
  const TCustomVstParameterProperty& Property = FModule->ParameterProperties().Items(Index);
  return {Property.DisplayName(),
          Property.Category(),
          std::min(Property.Min(), Property.Max()),
          std::max(Property.Min(), Property.Max()),
          TOmbrelDataModule::OpeningValues()[static_cast<std::size_t>(Index)],
          KindOf(kControlPorts[static_cast<std::size_t>(Index)].Kind)};
}

double TClapModule::ParameterValue(int Index) const { return FModule->GetParameter(Index); }

void TClapModule::SetParameter(int Index, double Value) {
  if (!IsParameter(Index) || !std::isfinite(Value)) return;
  const TCustomVstParameterProperty& Property = FModule->ParameterProperties().Items(Index);
  FModule->StoreParameter(Index, InRange(Property, static_cast<float>(Value)));
}

std::string TClapModule::ValueText(int Index, double Value) {
  if (!FTextModule) FTextModule = Open();
  const TCustomVstParameterProperty& Property = FTextModule->ParameterProperties().Items(Index);
  FTextModule->StoreParameter(Index, InRange(Property, static_cast<float>(Value)));
  const std::string Label = FTextModule->GetParameterLabel(Index);
  return FTextModule->GetParameterDisplay(Index) + (Label.empty() ? "" : " " + Label);
}

void TClapModule::Process(float** Inputs, float** Outputs, std::uint32_t Frames) {
  TDenormalGuard Denormals;
  FModule->HostCallProcess32Replacing(Inputs, Outputs, static_cast<TVstInt32>(Frames));
}

void TClapModule::Process(double** Inputs, double** Outputs, std::uint32_t Frames) {
  TDenormalGuard Denormals;
  FModule->HostCallProcess64Replacing(Inputs, Outputs, static_cast<TVstInt32>(Frames));
}

std::vector<std::uint8_t> TClapModule::SaveState() const {
  std::vector<std::uint8_t> State(static_cast<std::size_t>(ParameterCount()) * kValueSize);
  for (int i = 0; i < ParameterCount(); ++i)
    WriteValue(State.data() + static_cast<std::size_t>(i) * kValueSize, FModule->GetParameter(i));
  return State;
}

// Parameters are only ever added at the end: an older state with fewer values sets those it has. A state that
// is not a whole number of values, holds more values than there are parameters or one that is no finite
// number is refused whole.
bool TClapModule::LoadState(std::span<const std::uint8_t> State) {
  const std::size_t Count = State.size() / kValueSize;
  if (State.size() % kValueSize != 0 || Count > static_cast<std::size_t>(ParameterCount())) return false;
  for (std::size_t i = 0; i < Count; ++i)
    if (!std::isfinite(ReadValue(State.data() + i * kValueSize))) return false;
  for (std::size_t i = 0; i < Count; ++i) SetParameter(static_cast<int>(i), ReadValue(State.data() + i * kValueSize));
  return true;
}

int TClapModule::EditorWidth() const { return FModule->EditorFormClass().Width; }

int TClapModule::EditorHeight() const { return FModule->EditorFormClass().Height; }

bool TClapModule::OpenEditor(void* ParentWindow) { return FModule->HostCallEditOpen(0, 0, ParentWindow, 0.0f) == 1; }

void TClapModule::IdleEditor() { FModule->HostCallEditIdle(0, 0, nullptr, 0.0f); }

void TClapModule::CloseEditor() { FModule->HostCallEditClose(0, 0, nullptr, 0.0f); }
