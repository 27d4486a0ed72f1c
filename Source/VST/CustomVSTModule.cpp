#include "VST/CustomVSTModule.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Core/Rounding.h"
#include "VST/HostArguments.h"
#include "VST/HostText.h"

namespace {

constexpr size_t kEffectNameTruncation = 32;
constexpr size_t kVendorTruncation = 64;
constexpr TVstInt32 kVstVersion = 2400;
constexpr TVstInt32 kCockosExtensionAnswer = static_cast<TVstInt32>(0xBEEF0000u);
// Longer host blocks grow the scratch buffers on the first call that needs it.
constexpr TVstInt32 kMaxReservedFrames = 65536;

}  // namespace

TCustomVSTModule::TCustomVSTModule(TComponent* AOwner) : TBasicVSTModule(AOwner) {
  UpdateVersionNumber();
  ReserveProcessBuffers();
}

void TCustomVSTModule::SetAudioMaster(TAudioMasterCallback Value) {
  TBasicVSTModule::SetAudioMaster(Value);
  HostProduct();
}

// Identity

void TCustomVSTModule::SetEffectName(const std::string& Value) {
  FEffectName = FTruncateStrings ? TruncateText(Value, kEffectNameTruncation) : Value;
}
void TCustomVSTModule::SetProductName(const std::string& Value) {
  FProductName = FTruncateStrings ? TruncateText(Value, kVendorTruncation) : Value;
}
void TCustomVSTModule::SetVendorName(const std::string& Value) {
  FVendorName = FTruncateStrings ? TruncateText(Value, kVendorTruncation) : Value;
}

void TCustomVSTModule::SetFlags(TEffFlags Value) {
  if (Value == FFlags) return;
  FFlags = Value;
  FEffect.EffectFlags = static_cast<TVstInt32>(FFlags.Bits() & 0xFFFFu);
}

void TCustomVSTModule::SetUniqueID(const std::string& Value) {
  std::uint32_t Packed = 0;
  for (size_t i = 0; i < 4; ++i) Packed = (Packed << 8) | (i < Value.size() ? static_cast<std::uint8_t>(Value[i]) : 0u);
  FEffect.UniqueID = static_cast<TVstInt32>(Packed);
}

std::string TCustomVSTModule::UniqueID() const {
  std::uint32_t Packed = static_cast<std::uint32_t>(FEffect.UniqueID);
  std::string Text(4, '\0');
  for (int i = 0; i < 4; ++i) Text[static_cast<size_t>(i)] = static_cast<char>((Packed >> (24 - 8 * i)) & 0xFFu);
  return Text;
}

void TCustomVSTModule::SetVersionMajor(int Value) {
  if (Value == FVersionMajor) return;
  FVersionMajor = Value;
  UpdateVersionNumber();
}
void TCustomVSTModule::SetVersionMinor(int Value) {
  if (Value == FVersionMinor) return;
  FVersionMinor = Value;
  UpdateVersionNumber();
}
void TCustomVSTModule::SetVersionRelease(int Value) {
  if (Value == FVersionRelease) return;
  FVersionRelease = Value;
  UpdateVersionNumber();
}

void TCustomVSTModule::UpdateVersionNumber() {
  FEffect.Version = FVersionRelease < 100 ? FVersionMajor * 1000 + FVersionMinor * 100 + FVersionRelease
                                          : FVersionMajor * 65536 + FVersionMinor * 256 + FVersionRelease;
}

// Stream properties

void TCustomVSTModule::SetKeysRequired(bool Value) {
  FKeysRequired = Value;
  UpdateHostDisplay();
}

void TCustomVSTModule::SetSampleRate(float Value) {
  if (static_cast<double>(Value) == static_cast<double>(SampleRate())) return;
  FSampleRate.store(Value, std::memory_order_relaxed);
  SampleRateChanged();
}

void TCustomVSTModule::SampleRateChanged() {
  if (OnSampleRateChange) OnSampleRateChange(this, SampleRate());
}

void TCustomVSTModule::SetBlockSize(TVstInt32 Value) {
  if (Value == FBlockSize) return;
  FBlockSize = Value;
  ReserveProcessBuffers();
  if (OnBlockSizeChange) OnBlockSizeChange(this, FBlockSize);
}

// Host identity

const std::string& TCustomVSTModule::CachedHostText(std::string& Cache, TAudioMasterOpcode Opcode) {
  if (!Cache.empty() && Cache != "Unknown") return Cache;
  char Buffer[kHostIdentityBufferSize] = {};
  std::string Text = CallAudioMaster(Opcode, 0, 0, Buffer) != 0 ? TextFromHost(Buffer, sizeof(Buffer) - 1) : "Unknown";
  Cache = FTruncateStrings ? TruncateText(Text, kVendorTruncation) : Text;
  return Cache;
}

const std::string& TCustomVSTModule::HostProduct() { return CachedHostText(FHostProduct, amGetProductString); }
const std::string& TCustomVSTModule::HostVendor() { return CachedHostText(FHostVendor, amGetVendorString); }

double TCustomVSTModule::UpdateSampleRate() {
  double Rate = static_cast<double>(GetHostSampleRate());
  if (Rate > 0 && Rate != static_cast<double>(SampleRate())) {
    FSampleRate.store(static_cast<float>(Rate), std::memory_order_relaxed);
    SampleRateChanged();
  }
  return Rate;
}

TVstInt32 TCustomVSTModule::UpdateBlockSize() {
  TVstInt32 Size = static_cast<TVstInt32>(GetHostBlockSize());
  if (Size > 0) SetBlockSize(Size);
  return Size;
}

// Dispatcher handlers

void TCustomVSTModule::AfterDispatch(TDispatcherOpcode Opcode) {
  if (OnDispatcher) OnDispatcher(this, Opcode);
}

TVstIntPtr TCustomVSTModule::HostCallOpen(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) {
  TBasicVSTModule::HostCallOpen(Index, Value, Ptr, Opt);
  if (OnOpen) OnOpen(this);
  return 0;
}

TVstIntPtr TCustomVSTModule::HostCallClose(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) {
  if (OnClose) OnClose(this);
  return TBasicVSTModule::HostCallClose(Index, Value, Ptr, Opt);  // destroys the module
}

TVstIntPtr TCustomVSTModule::HostCallGetVu(TVstInt32, TVstIntPtr, void*, float) {
  if (!OnGetVU) return 0;
  float VU = 0.0f;
  OnGetVU(VU);
  return RoundToInt32(static_cast<double>(VU * 32767.0f));
}

TVstIntPtr TCustomVSTModule::HostCallSetSampleRate(TVstInt32, TVstIntPtr, void*, float Opt) {
  SetSampleRate(Opt);
  return 1;
}

TVstIntPtr TCustomVSTModule::HostCallSetBlockSize(TVstInt32, TVstIntPtr Value, void*, float) {
  SetBlockSize(Low32(Value));
  return 0;
}

void TCustomVSTModule::Suspend() {
  if (OnSuspend) OnSuspend(this);
}

void TCustomVSTModule::Resume() {
  if (OnResume) OnResume(this);
}

TVstIntPtr TCustomVSTModule::HostCallMainsChanged(TVstInt32, TVstIntPtr Value, void*, float) {
  if (Value == 0) {
    Suspend();
  } else {
    Resume();
    WantMidi(1);
  }
  return 0;
}

TVstIntPtr TCustomVSTModule::HostCallConnectInput(TVstInt32 Index, TVstIntPtr Value, void*, float) {
  if (OnInConnected) OnInConnected(this, Index, Value != 0);
  return 1;
}

TVstIntPtr TCustomVSTModule::HostCallConnectOutput(TVstInt32 Index, TVstIntPtr Value, void*, float) {
  if (OnOutConnected) OnOutConnected(this, Index, Value != 0);
  return 1;
}

TVstIntPtr TCustomVSTModule::HostCallGetInputProperties(TVstInt32 Index, TVstIntPtr, void* Ptr, float) {
  return PinProperties(Index, Ptr, true);
}

TVstIntPtr TCustomVSTModule::HostCallGetOutputProperties(TVstInt32 Index, TVstIntPtr, void* Ptr, float) {
  return PinProperties(Index, Ptr, false);
}

// A null record or a negative index is refused like an index past the last pin.
TVstIntPtr TCustomVSTModule::PinProperties(TVstInt32 Index, void* Ptr, bool Input) {
  const TVstInt32 Count = Input ? numInputs() : numOutputs();
  if (!Ptr || Index < 0 || Index >= Count) return 0;
  auto& Pin = *static_cast<TVstPinProperties*>(Ptr);
  const std::string Number = std::to_string(static_cast<long long>(Index) + 1);
  CopyToHost(Pin.Caption, (Input ? "Input #" : "Output #") + Number, sizeof(Pin.Caption));
  CopyToHost(Pin.ShortLabel, (Input ? "In" : "Out") + Number, sizeof(Pin.ShortLabel));
  if (Count == 1) Pin.ArrangementType = 0;
  if (Count == 2) Pin.ArrangementType = 1;
  if (Count == 4) Pin.ArrangementType = 11;
  // Only the lowest byte of the flags field is ours to write.
  static_assert(std::endian::native == std::endian::little);
  reinterpret_cast<std::uint8_t*>(&Pin.Flags)[0] =
      static_cast<std::uint8_t>(Count == 2 ? vppIsActive | vppIsStereo : vppIsActive);
  const TGetPinPropertiesEvent& Event = Input ? OnInputProperties : OnOutputProperties;
  if (!Event) return 1;
  return Event(this, Index, Pin) ? 1 : 0;
}

TVstIntPtr TCustomVSTModule::HostCallGetPlugCategory(TVstInt32, TVstIntPtr, void*, float) { return FPlugCategory; }

TVstIntPtr TCustomVSTModule::HostCallOfflineNotify(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float) {
  if (!OnOfflineNotify) return 0;
  OnOfflineNotify(this, static_cast<TVstAudioFile*>(Ptr), Low32(Value), Index != 0);
  return 1;
}

TVstIntPtr TCustomVSTModule::HostCallOfflinePrepare(TVstInt32, TVstIntPtr Value, void* Ptr, float) {
  return OfflineTasks(OnOfflinePrepare, Value, Ptr);
}

TVstIntPtr TCustomVSTModule::HostCallOfflineRun(TVstInt32, TVstIntPtr Value, void* Ptr, float) {
  return OfflineTasks(OnOfflineRun, Value, Ptr);
}

TVstIntPtr TCustomVSTModule::OfflineTasks(const TOfflineTasksEvent& Event, TVstIntPtr Count, void* Records) {
  if (!Event) return 0;
  std::vector<TVstOfflineTask> Tasks;
  if (Records && Count > 0) {
    auto* Record = static_cast<TVstOfflineTaskRecord*>(Records);
    for (TVstIntPtr i = 0; i < Count; ++i) Tasks.push_back({Record + i});
  }
  Event(this, Tasks);
  return 1;
}

TVstIntPtr TCustomVSTModule::HostCallProcessVarIo(TVstInt32, TVstIntPtr, void* Ptr, float) {
  if (!OnProcessVarIO) return 0;
  OnProcessVarIO(this, static_cast<TVstVariableIo*>(Ptr));
  return 1;
}

TVstIntPtr TCustomVSTModule::HostCallSetSpeakerArrangement(TVstInt32, TVstIntPtr Value, void* Ptr, float) {
  auto* Input = reinterpret_cast<TVstSpeakerArrangement*>(Value);
  auto* Output = static_cast<TVstSpeakerArrangement*>(Ptr);
  if (!Input || !Output) return 0;
  if (OnSpeakerArrangementChanged) OnSpeakerArrangementChanged(this, Input, Output);
  return 1;
}

TVstIntPtr TCustomVSTModule::HostCallSetBlockSizeAndSampleRate(TVstInt32, TVstIntPtr Value, void*, float Opt) {
  SetSampleRate(Opt);
  SetBlockSize(Low32(Value));
  return 1;
}

TVstIntPtr TCustomVSTModule::HostCallSetBypass(TVstInt32, TVstIntPtr Value, void*, float) {
  if (!OnSoftBypass) return 0;
  OnSoftBypass(this, Value != 0);
  return 1;
}

TVstIntPtr TCustomVSTModule::HostCallGetEffectName(TVstInt32, TVstIntPtr, void* Ptr, float) {
  if (!Ptr) return 0;
  CopyToHost(Ptr, FEffectName, kHostEffectNameCapacity);
  return 1;
}

TVstIntPtr TCustomVSTModule::HostCallGetVendorString(TVstInt32, TVstIntPtr, void* Ptr, float) {
  if (!Ptr) return 0;
  CopyToHost(Ptr, FVendorName, kHostVendorCapacity);
  return 1;
}

TVstIntPtr TCustomVSTModule::HostCallGetProductString(TVstInt32, TVstIntPtr, void* Ptr, float) {
  if (!Ptr) return 0;
  CopyToHost(Ptr, FProductName.empty() ? FEffectName : FProductName, kHostProductCapacity);
  return 1;
}

TVstIntPtr TCustomVSTModule::HostCallGetVendorVersion(TVstInt32, TVstIntPtr, void*, float) { return FEffect.Version; }

TVstIntPtr TCustomVSTModule::HostCallVendorSpecific(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) {
  return OnVendorSpecific ? OnVendorSpecific(this, Index, Value, Ptr, Opt) : 0;
}

TVstIntPtr TCustomVSTModule::HostCallCanDo(TVstInt32, TVstIntPtr, void* Ptr, float) {
  if (!Ptr) return 0;
  const std::string Text(static_cast<const char*>(Ptr));
  TVstIntPtr Answer = 0;
  if (auto Member = CanDoFromText(Text)) {
    if (*Member == vcdCockosExtension)
      Answer = FCanDos.Contains(*Member) ? kCockosExtensionAnswer : 0;
    else
      Answer = FCanDos.Contains(*Member) ? 1 : -1;
  }
  if (OnCanDo) OnCanDo(this, Text);
  return Answer;
}

TVstIntPtr TCustomVSTModule::HostCallGetTailSize(TVstInt32, TVstIntPtr, void*, float) { return FTailSize; }
TVstIntPtr TCustomVSTModule::HostCallKeysRequired(TVstInt32, TVstIntPtr, void*, float) { return FKeysRequired ? 0 : 1; }
TVstIntPtr TCustomVSTModule::HostCallGetVstVersion(TVstInt32, TVstIntPtr, void*, float) { return kVstVersion; }
TVstIntPtr TCustomVSTModule::HostCallGetCurrentMidiProgram(TVstInt32, TVstIntPtr, void*, float) { return -1; }

TVstIntPtr TCustomVSTModule::HostCallGetSpeakerArrangement(TVstInt32, TVstIntPtr Value, void* Ptr, float) {
  return GetSpeakerArrangement(reinterpret_cast<TVstSpeakerArrangement**>(Value),
                               static_cast<TVstSpeakerArrangement**>(Ptr))
             ? 1
             : 0;
}

bool TCustomVSTModule::GetSpeakerArrangement(TVstSpeakerArrangement**, TVstSpeakerArrangement**) { return false; }

// No shell plug-ins are declared, so there is never a next one.
TVstIntPtr TCustomVSTModule::HostCallShellGetNextPlugin(TVstInt32, TVstIntPtr, void*, float) { return 0; }

TVstIntPtr TCustomVSTModule::HostCallStartProcess(TVstInt32, TVstIntPtr, void*, float) {
  if (!OnStartProcess) return 0;
  OnStartProcess(this);
  return 1;
}

TVstIntPtr TCustomVSTModule::HostCallStopProcess(TVstInt32, TVstIntPtr, void*, float) {
  if (!OnStopProcess) return 0;
  OnStopProcess(this);
  return 1;
}

TVstIntPtr TCustomVSTModule::HostCallSetTotalSampleToProcess(TVstInt32, TVstIntPtr Value, void*, float) {
  return Value;
}

TVstIntPtr TCustomVSTModule::HostCallSetPanLaw(TVstInt32, TVstIntPtr Value, void*, float Opt) {
  if (!OnSetPanLaw) return 0;
  OnSetPanLaw(this, static_cast<TVstPanLawType>(Low32(Value)), Opt);
  return 1;
}

TVstIntPtr TCustomVSTModule::HostCallSetProcessPrecision(TVstInt32, TVstIntPtr, void*, float) {
  return FProcessPrecisition;
}

// Channels and latency

void TCustomVSTModule::SetnumInputs(TVstInt32 Value) {
  if (Value == FEffect.numInputs) return;
  FEffect.numInputs = Value;
  NotifyIOChanged();
  ChannelCountChanged();
}

void TCustomVSTModule::SetnumOutputs(TVstInt32 Value) {
  if (Value == FEffect.numOutputs) return;
  FEffect.numOutputs = Value;
  NotifyIOChanged();
  ChannelCountChanged();
}

void TCustomVSTModule::SetInitialDelay(TVstInt32 Value) {
  if (Value == FInitialDelay) return;
  FInitialDelay = Value;
  InitialDelayChanged();
}

// energyXT mishandles amIOChanged for a latency change, so it only finds the new value in the record.
void TCustomVSTModule::InitialDelayChanged() {
  FEffect.InitialDelay = RecordInitialDelay();
  if (HostProduct() != "energyXT") NotifyIOChanged();
}

void TCustomVSTModule::NotifyIOChanged() { IOChanged(); }

void TCustomVSTModule::ChannelCountChanged() { ReserveProcessBuffers(); }

std::size_t TCustomVSTModule::ReservedFrames() const {
  return static_cast<std::size_t>(std::clamp(FBlockSize, TVstInt32(0), kMaxReservedFrames));
}

void TCustomVSTModule::ReserveProcessBuffers() {
  if (!FOnProcessEx.Load() && FOnProcess32ReplacingEx.Load())
    FAccumulateScratch.Reserve(numOutputs(), ReservedFrames());
}

void TCustomVSTModule::SetEffective32Events(const TEffective32Event::TPlain& Accumulating,
                                            const TEffective32Event::TPlain& Replacing) {
  if (!Accumulating && Replacing) FAccumulateScratch.Reserve(numOutputs(), ReservedFrames());
  FOnProcessEx = Accumulating;
  FOnProcess32ReplacingEx = Replacing;
}

// Process calls

// Without an accumulating event the replacing event renders into zeroed scratch,
// which is then added to what the host left in the outputs.
void TCustomVSTModule::HostCallProcess(float** Inputs, float** Outputs, TVstInt32 SampleFrames) {
  const auto Frames = static_cast<std::uint32_t>(SampleFrames);
  if (const auto Accumulating = FOnProcessEx.Load()) {
    Accumulating(Inputs, Outputs, Frames);
    return;
  }
  const auto Replacing = FOnProcess32ReplacingEx.Load();
  if (!Replacing) return;
  const TVstInt32 Channels = numOutputs();
  float* const* Scratch = FAccumulateScratch.Zeroed(Channels, Frames);
  Replacing(Inputs, Scratch, Frames);
  for (TVstInt32 c = 0; c < Channels; ++c)
    for (std::uint32_t k = 0; k < Frames; ++k)
      Outputs[c][k] = static_cast<float>(static_cast<double>(Outputs[c][k]) + static_cast<double>(Scratch[c][k]));
}
