#include "VST3Plugin.h"

#include "BlockBuffers.h"
#include "Utf16.h"

#include <stdexcept>

using namespace Vst3;

namespace {

void Check(TResult Result, const char* Call) {
  if (Result != kResultOk) throw std::runtime_error(std::string(Call) + " failed (" + std::to_string(Result) + ")");
}

template <class TInterface>
TInterface* Query(FUnknown* Object) {
  void* Found = nullptr;
  return Object && Object->QueryInterface(TInterface::Iid.Bytes, &Found) == kResultOk ? static_cast<TInterface*>(Found)
                                                                                      : nullptr;
}

template <class TInterface>
TInterface* Create(IPluginFactory& Factory, const TUID ClassId, const char* What) {
  void* Object = nullptr;
  Check(Factory.CreateInstance(ClassId, TInterface::Iid.Bytes, &Object), What);
  if (!Object) throw std::runtime_error(std::string(What) + " returned null");
  return static_cast<TInterface*>(Object);
}

template <class TInterface>
void ReleaseAndClear(TInterface*& Object) {
  if (Object) Object->Release();
  Object = nullptr;
}

// A stream the plug-in reads or writes within one call and must not keep.
void CheckReleased(const TMemoryStream& Stream, const char* Call) {
  if (Stream.References() != 0) throw std::runtime_error(std::string(Call) + " kept a reference to the stream");
}

}  // namespace

TVST3Plugin::TVST3Plugin(TVST3Module& Module, const TUID ClassId, THostContext& Host) {
  FComponent = Create<IComponent>(Module.Factory(), ClassId, "IPluginFactory::CreateInstance (component)");
  try {
    Check(FComponent->Initialize(&Host.Application), "IComponent::Initialize");
    FProcessor = Query<IAudioProcessor>(FComponent);
    if (!FProcessor) throw std::runtime_error("the component has no IAudioProcessor");
    FController = Query<IEditController>(FComponent);
    TUID ControllerId{};
    if (!FController && FComponent->GetControllerClassId(ControllerId) == kResultOk) {
      FSeparateController = true;
      FController =
          Create<IEditController>(Module.Factory(), ControllerId, "IPluginFactory::CreateInstance (controller)");
      Check(FController->Initialize(&Host.Application), "IEditController::Initialize");
    }
    if (!FController) throw std::runtime_error("the component has no controller");
    Connect();
    Check(FController->SetComponentHandler(&Host.Handler), "IEditController::SetComponentHandler");
    LoadComponentState(ComponentState());
    if (auto* Requirements = Query<IProcessContextRequirements>(FComponent)) {
      Requirements->GetProcessContextRequirements();
      Requirements->Release();
    }
  } catch (...) {
    Close();
    throw;
  }
}

TVST3Plugin::~TVST3Plugin() { Close(); }

void TVST3Plugin::Connect() {
  if (!FSeparateController) return;
  FComponentPoint = Query<IConnectionPoint>(FComponent);
  FControllerPoint = Query<IConnectionPoint>(FController);
  if (!FComponentPoint || !FControllerPoint) return;
  Check(FComponentPoint->Connect(FControllerPoint), "IConnectionPoint::Connect (component)");
  Check(FControllerPoint->Connect(FComponentPoint), "IConnectionPoint::Connect (controller)");
  FConnected = true;
}

std::vector<TParameter> TVST3Plugin::Parameters() const {
  std::vector<TParameter> List;
  for (TInt32 i = 0; i < FController->GetParameterCount(); ++i) {
    TParameterInfo Info{};
    Check(FController->GetParameterInfo(i, Info), "IEditController::GetParameterInfo");
    List.push_back({Info.Id, Utf8(Info.Title), Utf8(Info.Units), Info.StepCount, Info.DefaultNormalizedValue,
                    FController->NormalizedParamToPlain(Info.Id, 0), FController->NormalizedParamToPlain(Info.Id, 1),
                    Info.Flags});
  }
  return List;
}

std::string TVST3Plugin::ValueText(TParamID Id, TParamValue Normalized) const {
  TString128 Text{};
  Check(FController->GetParamStringByValue(Id, Normalized, Text), "IEditController::GetParamStringByValue");
  return Utf8(Text);
}

bool TVST3Plugin::CanProcess(TInt32 SymbolicSampleSize) const {
  return FProcessor->CanProcessSampleSize(SymbolicSampleSize) == kResultTrue;
}

void TVST3Plugin::SetBusArrangements() {
  std::vector<TSpeakerArrangement> Arrangements[2];
  for (TBusDirection Direction : {bdInput, bdOutput}) {
    for (TInt32 Bus = 0; Bus < FComponent->GetBusCount(mtAudio, Direction); ++Bus) {
      TSpeakerArrangement Arrangement = kArrEmpty;
      Check(FProcessor->GetBusArrangement(Direction, Bus, Arrangement), "IAudioProcessor::GetBusArrangement");
      Arrangements[Direction].push_back(Bus == 0 ? kArrStereo : Arrangement);
    }
  }
  Check(
      FProcessor->SetBusArrangements(Arrangements[bdInput].data(), static_cast<TInt32>(Arrangements[bdInput].size()),
                                     Arrangements[bdOutput].data(), static_cast<TInt32>(Arrangements[bdOutput].size())),
      "IAudioProcessor::SetBusArrangements");
}

std::vector<TInt32> TVST3Plugin::ActivateBuses(TBusDirection Direction) {
  std::vector<TInt32> Channels;
  for (TInt32 Bus = 0; Bus < FComponent->GetBusCount(mtAudio, Direction); ++Bus) {
    TBusInfo Info{};
    Check(FComponent->GetBusInfo(mtAudio, Direction, Bus, Info), "IComponent::GetBusInfo");
    if (Info.Flags & TBusInfo::bfDefaultActive)
      Check(FComponent->ActivateBus(mtAudio, Direction, Bus, true), "IComponent::ActivateBus");
    Channels.push_back(Info.ChannelCount);
  }
  if (Channels.empty() || Channels[0] != 2) throw std::runtime_error("the main bus is not stereo");
  return Channels;
}

void TVST3Plugin::Start(TSampleRate SampleRate, TInt32 MaxBlock, TInt32 SymbolicSampleSize) {
  SetBusArrangements();
  FInputChannels = ActivateBuses(bdInput);
  FOutputChannels = ActivateBuses(bdOutput);
  TProcessSetup Setup{pmRealtime, SymbolicSampleSize, MaxBlock, SampleRate};
  Check(FProcessor->SetupProcessing(Setup), "IAudioProcessor::SetupProcessing");
  Check(FComponent->SetActive(true), "IComponent::SetActive");
  FActive = true;
  Check(FProcessor->SetProcessing(true), "IAudioProcessor::SetProcessing");
  FSampleSize = SymbolicSampleSize;
}

template <class TSample>
TStereo<TSample> TVST3Plugin::Process(const TStereo<TSample>& In, TParameterChanges* Changes) {
  constexpr TInt32 SampleSize = std::is_same_v<TSample, TSample32> ? sssSample32 : sssSample64;
  if (!FActive || SampleSize != FSampleSize) throw std::runtime_error("processing is not set up for this sample size");
  const std::size_t Frames = In.Left.size();
  TBlockBuffers<TSample> Inputs(FInputChannels, Frames), Outputs(FOutputChannels, Frames);
  Inputs.Channel(0, 0) = In.Left;
  Inputs.Channel(0, 1) = In.Right;
  TParameterChanges NoChanges, OutputChanges;
  TProcessData Data{
      pmRealtime,     SampleSize,      static_cast<TInt32>(Frames),    Inputs.BusCount(), Outputs.BusCount(),
      Inputs.Buses(), Outputs.Buses(), Changes ? Changes : &NoChanges, &OutputChanges,    &FEvents,
      &FEvents,       nullptr};
  Check(FProcessor->Process(Data), "IAudioProcessor::Process");
  return {Outputs.Channel(0, 0), Outputs.Channel(0, 1)};
}

template TStereo<TSample32> TVST3Plugin::Process(const TStereo<TSample32>&, TParameterChanges*);
template TStereo<TSample64> TVST3Plugin::Process(const TStereo<TSample64>&, TParameterChanges*);

std::vector<char> TVST3Plugin::ComponentState() const {
  TMemoryStream Stream;
  Check(FComponent->GetState(&Stream), "IComponent::GetState");
  CheckReleased(Stream, "IComponent::GetState");
  return Stream.Bytes();
}

void TVST3Plugin::LoadComponentState(const std::vector<char>& State) {
  TMemoryStream ForComponent(State), ForController(State);
  Check(FComponent->SetState(&ForComponent), "IComponent::SetState");
  CheckReleased(ForComponent, "IComponent::SetState");
  Check(FController->SetComponentState(&ForController), "IEditController::SetComponentState");
  CheckReleased(ForController, "IEditController::SetComponentState");
}

std::optional<std::vector<char>> TVST3Plugin::ControllerState() const {
  TMemoryStream Stream;
  const TResult Result = FController->GetState(&Stream);
  if (Result == kNotImplemented) return std::nullopt;
  Check(Result, "IEditController::GetState");
  CheckReleased(Stream, "IEditController::GetState");
  return Stream.Bytes();
}

void TVST3Plugin::LoadControllerState(const std::vector<char>& State) {
  TMemoryStream Stream(State);
  Check(FController->SetState(&Stream), "IEditController::SetState");
  CheckReleased(Stream, "IEditController::SetState");
}

TTeardown TVST3Plugin::Close() {
  TTeardown Counts;
  if (!FComponent) return Counts;
  if (FActive) {
    FActive = false;
    FProcessor->SetProcessing(false);
    FComponent->SetActive(false);
  }
  if (FConnected) {
    FComponentPoint->Disconnect(FControllerPoint);
    FControllerPoint->Disconnect(FComponentPoint);
    FConnected = false;
  }
  ReleaseAndClear(FComponentPoint);
  ReleaseAndClear(FControllerPoint);
  ReleaseAndClear(FProcessor);
  if (FController) {
    FController->SetComponentHandler(nullptr);
    if (FSeparateController) {
      FController->Terminate();
      Counts.Controller = FController->Release();
    } else {
      FController->Release();  // the component's own interface
    }
    FController = nullptr;
  }
  FComponent->Terminate();
  Counts.Component = FComponent->Release();
  FComponent = nullptr;
  return Counts;
}
