#include "VST3Instance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>

#include "VST3Text.h"
#include "VST3View.h"

using namespace Vst3;

namespace {

// A state longer than this is no state of ours; it is refused without reading on.
constexpr std::size_t kLargestState = 4096;

// The stream's bytes from where it stands to its end, or none when it holds more than kLargestState.
std::optional<std::vector<std::uint8_t>> ReadAll(IBStream& Stream) {
  std::vector<std::uint8_t> Bytes;
  std::uint8_t Piece[256];
  for (;;) {
    TInt32 Read = 0;
    if (Stream.Read(Piece, sizeof(Piece), &Read) != kResultOk || Read <= 0) break;
    Bytes.insert(Bytes.end(), Piece, Piece + std::min<TInt32>(Read, sizeof(Piece)));
    if (Bytes.size() > kLargestState) return std::nullopt;
  }
  return Bytes;
}

bool WriteAll(IBStream& Stream, std::vector<std::uint8_t> Bytes) {
  TInt32 Written = 0;
  const auto Size = static_cast<TInt32>(Bytes.size());
  return Stream.Write(Bytes.data(), Size, &Written) == kResultOk && Written == Size;
}

bool IsMainAudioBus(TMediaType Type, TInt32 Index) { return Type == mtAudio && Index == 0; }

template <class TSample>
TSample** ChannelsOf(TAudioBusBuffers& Bus) {
  if constexpr (std::is_same_v<TSample, TSample32>)
    return Bus.ChannelBuffers32;
  else
    return Bus.ChannelBuffers64;
}

// Both buses stereo with a buffer for every channel.
template <class TSample>
bool HasStereoBuffers(const TProcessData& Data) {
  const auto Stereo = [](TAudioBusBuffers& Bus) {
    TSample** Channels = ChannelsOf<TSample>(Bus);
    return Bus.NumChannels == 2 && Channels && Channels[0] && Channels[1];
  };
  return Data.NumInputs >= 1 && Data.NumOutputs >= 1 && Data.Inputs && Data.Outputs && Stereo(Data.Inputs[0]) &&
         Stereo(Data.Outputs[0]);
}

}  // namespace

TVST3Instance::TVST3Instance()
    : FModule(std::make_unique<TVST3ModuleAdapter>(static_cast<TModuleEditListener&>(*this))),
      FSchedule(FModule->ParameterCount()),
      FControllerValues(static_cast<std::size_t>(FModule->ParameterCount())) {
  FGestures.SetCount(FModule->ParameterCount());
  ShowModuleValues();
}

TVST3Instance::~TVST3Instance() { SetComponentHandler(nullptr); }

void TVST3Instance::ShowModuleValues() {
  for (std::size_t i = 0; i < FControllerValues.size(); ++i)
    FControllerValues[i] = FModule->NormalisedValue(static_cast<int>(i));
}

// The module was built with the object; the host's context is not needed.
TResult TVST3Instance::Initialize(FUnknown*) { return kResultOk; }

TResult TVST3Instance::Terminate() {
  SetComponentHandler(nullptr);
  return kResultOk;
}

// IComponent

TResult TVST3Instance::GetControllerClassId(TUID) { return kNotImplemented; }

TResult TVST3Instance::SetIoMode(TIoMode) { return kResultOk; }

TInt32 TVST3Instance::GetBusCount(TMediaType Type, TBusDirection) { return Type == mtAudio ? 1 : 0; }

TResult TVST3Instance::GetBusInfo(TMediaType Type, TBusDirection Direction, TInt32 Index, TBusInfo& Bus) {
  if (!IsMainAudioBus(Type, Index) || (Direction != bdInput && Direction != bdOutput)) return kInvalidArgument;
  Bus = TBusInfo{};
  Bus.MediaType = mtAudio;
  Bus.Direction = Direction;
  Bus.ChannelCount = 2;
  CopyUtf16(Bus.Name, Direction == bdInput ? "Stereo In" : "Stereo Out");
  Bus.BusType = btMain;
  Bus.Flags = TBusInfo::bfDefaultActive;
  return kResultOk;
}

TResult TVST3Instance::GetRoutingInfo(TRoutingInfo&, TRoutingInfo&) { return kNotImplemented; }

TResult TVST3Instance::ActivateBus(TMediaType Type, TBusDirection, TInt32 Index, TBool) {
  return IsMainAudioBus(Type, Index) ? kResultOk : kInvalidArgument;
}

TResult TVST3Instance::SetActive(TBool State) {
  if (State)
    FModule->Activate();
  else
    FModule->Deactivate();
  return kResultOk;
}

TResult TVST3Instance::ComponentSetState(IBStream* State) {
  if (!State) return kInvalidArgument;
  const auto Bytes = ReadAll(*State);
  if (!Bytes || !FModule->LoadState(*Bytes)) return kResultFalse;
  ShowModuleValues();
  return kResultOk;
}

TResult TVST3Instance::ComponentGetState(IBStream* State) {
  if (!State) return kInvalidArgument;
  return WriteAll(*State, FModule->SaveState()) ? kResultOk : kResultFalse;
}

// IAudioProcessor

TResult TVST3Instance::SetBusArrangements(TSpeakerArrangement* Inputs, TInt32 NumIns, TSpeakerArrangement* Outputs,
                                          TInt32 NumOuts) {
  const bool Stereo =
      NumIns == 1 && NumOuts == 1 && Inputs && Outputs && Inputs[0] == kArrStereo && Outputs[0] == kArrStereo;
  return Stereo ? kResultTrue : kResultFalse;
}

TResult TVST3Instance::GetBusArrangement(TBusDirection Direction, TInt32 Index, TSpeakerArrangement& Arrangement) {
  if (Index != 0 || (Direction != bdInput && Direction != bdOutput)) return kInvalidArgument;
  Arrangement = kArrStereo;
  return kResultOk;
}

TResult TVST3Instance::CanProcessSampleSize(TInt32 SymbolicSampleSize) {
  return SymbolicSampleSize == sssSample32 || SymbolicSampleSize == sssSample64 ? kResultTrue : kResultFalse;
}

TResult TVST3Instance::SetupProcessing(TProcessSetup& Setup) {
  if (CanProcessSampleSize(Setup.SymbolicSampleSize) != kResultTrue || !(Setup.SampleRate > 0) ||
      Setup.MaxSamplesPerBlock <= 0)
    return kInvalidArgument;
  FModule->Setup(Setup.SampleRate, Setup.MaxSamplesPerBlock);
  return kResultOk;
}

// Changes that come with a block the module cannot process (no frames, a bus
// missing) still take effect; so do those at or after the block's end, for the next block.
TResult TVST3Instance::Process(TProcessData& Data) {
  FSchedule.Start(Data.InputParameterChanges);
  if (Data.NumSamples > 0 && Data.SymbolicSampleSize == sssSample64 && HasStereoBuffers<TSample64>(Data))
    RunPieces<TSample64>(Data);
  else if (Data.NumSamples > 0 && Data.SymbolicSampleSize == sssSample32 && HasStereoBuffers<TSample32>(Data))
    RunPieces<TSample32>(Data);
  else
    for (TParameterChange Change{}; FSchedule.Next(Change);) ApplyChange(FModule->Driver(), Change, csNormalised);
  return kResultOk;
}

template <class TSample>
void TVST3Instance::RunPieces(TProcessData& Data) {
  Data.Outputs[0].SilenceFlags = 0;
  const auto Next = [this](TParameterChange& Change) { return FSchedule.Next(Change); };
  ProcessInPieces(FModule->Driver(), ChannelsOf<TSample>(Data.Inputs[0]), ChannelsOf<TSample>(Data.Outputs[0]),
                  Data.NumSamples, Next, csNormalised);
}

// IEditController

// The component is this object: its state is already the module's.
TResult TVST3Instance::SetComponentState(IBStream* State) {
  if (!State) return kInvalidArgument;
  ShowModuleValues();
  return kResultOk;
}

TResult TVST3Instance::ControllerSetState(IBStream* State) { return State ? kResultOk : kInvalidArgument; }

TResult TVST3Instance::ControllerGetState(IBStream* State) { return State ? kResultOk : kInvalidArgument; }

TInt32 TVST3Instance::GetParameterCount() { return static_cast<TInt32>(FControllerValues.size()); }

TResult TVST3Instance::GetParameterInfo(TInt32 ParamIndex, TParameterInfo& Info) {
  if (ParamIndex < 0 || !IsParameter(static_cast<TParamID>(ParamIndex))) return kInvalidArgument;
  const TVST3ParamDescription Parameter = FModule->Parameter(ParamIndex);
  Info = TParameterInfo{};
  Info.Id = static_cast<TParamID>(ParamIndex);
  CopyUtf16(Info.Title, Parameter.Title);
  CopyUtf16(Info.ShortTitle, Parameter.ShortTitle);
  CopyUtf16(Info.Units, Parameter.Units);
  Info.StepCount = Parameter.StepCount;
  Info.DefaultNormalizedValue = Parameter.DefaultNormalised;
  Info.UnitId = 0;  // the root unit
  Info.Flags = Parameter.CanAutomate ? TParameterInfo::pfCanAutomate : TParameterInfo::pfNoFlags;
  // VST 3's bypass is 1 for bypassed; a switch that is 1 for processing is a plain switch to the host.
  if (Parameter.Designation == pdBypass) Info.Flags |= TParameterInfo::pfIsBypass;
  if (Parameter.Designation == pdEnumeration) Info.Flags |= TParameterInfo::pfIsList;
  return kResultOk;
}

TResult TVST3Instance::GetParamStringByValue(TParamID Id, TParamValue ValueNormalized, TString128 String) {
  if (!IsParameter(Id) || !String) return kInvalidArgument;
  const std::optional<std::string> Text = FModule->ValueText(static_cast<int>(Id), ValueNormalized);
  if (!Text) return kResultFalse;
  CopyUtf16(String, sizeof(TString128) / sizeof(TChar16), *Text);
  return kResultOk;
}

// The module converts no typed text (effString2Parameter answers 0 as well).
TResult TVST3Instance::GetParamValueByString(TParamID, TChar16*, TParamValue&) { return kResultFalse; }

TParamValue TVST3Instance::NormalizedParamToPlain(TParamID Id, TParamValue ValueNormalized) {
  return IsParameter(Id) ? FModule->PlainOf(static_cast<int>(Id), ValueNormalized) : 0;
}

TParamValue TVST3Instance::PlainParamToNormalized(TParamID Id, TParamValue PlainValue) {
  return IsParameter(Id) ? FModule->NormalisedOf(static_cast<int>(Id), PlainValue) : 0;
}

TParamValue TVST3Instance::GetParamNormalized(TParamID Id) { return IsParameter(Id) ? FControllerValues[Id] : 0; }

TResult TVST3Instance::SetParamNormalized(TParamID Id, TParamValue Value) {
  if (!IsParameter(Id) || !std::isfinite(Value)) return kInvalidArgument;
  FControllerValues[Id] = std::clamp(Value, 0.0, 1.0);
  return kResultOk;
}

TResult TVST3Instance::SetComponentHandler(IComponentHandler* Handler) {
  if (Handler) Handler->AddRef();
  if (FHandler) FHandler->Release();
  FHandler = Handler;
  return kResultOk;
}

IPlugView* TVST3Instance::CreateView(TIDString Name) {
  if (!Name || std::strcmp(Name, kViewTypeEditor) != 0) return nullptr;
  try {
    return new TVST3View(*this);
  } catch (...) {
    return nullptr;
  }
}

void TVST3Instance::BeginEdit(int Index) {
  if (FGestures.Open(Index) && FHandler) FHandler->BeginEdit(static_cast<TParamID>(Index));
}

// A value stored outside a gesture is a gesture of its own.
void TVST3Instance::Automate(int Index) {
  if (!IsParameter(static_cast<TParamID>(Index))) return;
  const auto Id = static_cast<TParamID>(Index);
  const double Normalised = FModule->NormalisedValue(Index);
  FControllerValues[Id] = Normalised;
  const bool Alone = FGestures.Open(Index);
  if (Alone && FHandler) FHandler->BeginEdit(Id);
  if (FHandler) FHandler->PerformEdit(Id, Normalised);
  if (Alone) EndEdit(Index);
}

void TVST3Instance::EndEdit(int Index) {
  if (FGestures.Close(Index) && FHandler) FHandler->EndEdit(static_cast<TParamID>(Index));
}
