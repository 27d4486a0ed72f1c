#include "ClapPlugin.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "VST/BlockPieces.h"

namespace {

// Debug and test builds check each entry's thread; release builds compile none of it.
#ifdef OMBREL_CHECK_THREADS
constexpr bool kCheckThreads = true;
#else
constexpr bool kCheckThreads = false;
#endif

// The largest state a load reads; ours is 48 bytes, so a longer stream is not ours.
constexpr std::size_t kMaxStateSize = 64 * 1024;

template <typename T>
const T* HostExtension(const TClapHost& Host, const char* Id) {
  return Host.GetExtension ? static_cast<const T*>(Host.GetExtension(&Host, Id)) : nullptr;
}

void CopyText(char* Buffer, std::size_t Capacity, const std::string& Text) {
  if (Capacity == 0) return;
  const std::size_t Count = std::min(Text.size(), Capacity - 1);
  std::memcpy(Buffer, Text.data(), Count);
  Buffer[Count] = '\0';
}

// CLAP's bypass is 1 bypasses; a switch the other way round is a stepped parameter of its own.
std::uint32_t FlagsOf(TParameterDesignation Designation) {
  switch (Designation) {
    case pdBypass: return cpfIsAutomatable | cpfIsBypass | cpfIsStepped;
    case pdEnumeration: return cpfIsAutomatable | cpfIsEnum | cpfIsStepped;
    case pdEnable: return cpfIsAutomatable | cpfIsStepped;
    case pdPlain: break;
  }
  return cpfIsAutomatable;
}

// The main port's channels each way: two of the same sample type, or none.
template <typename TSample>
TSample** ChannelsOf(const TClapAudioBuffer& Buffer);
template <>
float** ChannelsOf<float>(const TClapAudioBuffer& Buffer) {
  return Buffer.Data32;
}
template <>
double** ChannelsOf<double>(const TClapAudioBuffer& Buffer) {
  return Buffer.Data64;
}

template <typename TSample>
bool HasStereo(const TClapAudioBuffer& Buffer) {
  TSample** Channels = ChannelsOf<TSample>(Buffer);
  return Buffer.ChannelCount >= 2 && Channels && Channels[0] && Channels[1];
}

// Only a parameter value of the core space changes anything; the event is copied out, as the list need not
// align it.
std::optional<TClapEventParamValue> ParamValueOf(const TClapEventHeader* Header) {
  if (!Header || Header->SpaceId != kClapCoreEventSpaceId || Header->Type != cetParamValue ||
      Header->Size < sizeof(TClapEventParamValue))
    return std::nullopt;
  TClapEventParamValue Event;
  std::memcpy(&Event, Header, sizeof(Event));
  return Event;
}

}  // namespace

TClapPluginInstance::TClapPluginInstance(const TClapPluginDescriptor& Descriptor, const TClapHost& Host,
                                         const TClapPlugin& EntryTable)
    : FRecord(EntryTable), FHost(Host) {
  FRecord.Desc = &Descriptor;
  FRecord.PluginData = this;
}

void TClapPluginInstance::CheckThread(TClapEntry Entry) {
  if constexpr (kCheckThreads) FThreadCheck.Check(FHost, Entry, FProcessing.load(std::memory_order_relaxed));
}

// The host's services may be asked for from here on, not before.
bool TClapPluginInstance::Init() {
  FThreadCheck.Initialised(HostExtension<TClapHostThreadCheck>(FHost, kClapExtThreadCheck));
  FHostParams = HostExtension<TClapHostParams>(FHost, kClapExtParams);
  FModule = std::make_unique<TClapModule>(*this);
  FEditor =
      std::make_unique<TClapEditor>(*FModule, FHost, HostExtension<TClapHostTimerSupport>(FHost, kClapExtTimerSupport),
                                    HostExtension<TClapHostPosixFdSupport>(FHost, kClapExtPosixFdSupport));
  return true;
}

bool TClapPluginInstance::Activate(double SampleRate, std::uint32_t MaxFrames) {
  if (!(SampleRate > 0) || MaxFrames == 0 || MaxFrames > std::numeric_limits<std::int32_t>::max()) return false;
  FModule->Activate(SampleRate, MaxFrames);
  return true;
}

void TClapPluginInstance::Deactivate() { FModule->Deactivate(); }

bool TClapPluginInstance::StartProcessing() {
  FProcessing = true;
  return true;
}

void TClapPluginInstance::StopProcessing() { FProcessing = false; }

// Both ports in 64-bit samples run the 64-bit process, both in 32-bit the 32-bit one; anything else is refused.
TClapProcessStatus TClapPluginInstance::Process(const TClapProcess& Block) {
  if (Block.AudioInputsCount < 1 || Block.AudioOutputsCount < 1 || !Block.AudioInputs || !Block.AudioOutputs)
    return cpsError;
  const TClapAudioBuffer& In = Block.AudioInputs[0];
  const TClapAudioBuffer& Out = Block.AudioOutputs[0];
  if (HasStereo<double>(In) && HasStereo<double>(Out))
    RunPieces(In.Data64, Out.Data64, Block.FramesCount, Block.InEvents);
  else if (HasStereo<float>(In) && HasStereo<float>(Out))
    RunPieces(In.Data32, Out.Data32, Block.FramesCount, Block.InEvents);
  else
    return cpsError;
  SendEdits(Block.OutEvents);
  return cpsContinue;
}

// Each core-space parameter value among Events, in turn, at its time; one past the block's end applies after
// its last frame.
template <typename TSample>
void TClapPluginInstance::RunPieces(TSample* const* Inputs, TSample* const* Outputs, std::uint32_t Frames,
                                    const TClapInputEvents* Events) {
  const std::uint32_t Count = Events ? Events->Size(Events) : 0;
  std::uint32_t Read = 0;
  const auto Next = [&](TParameterChange& Change) {
    while (Read < Count)
      if (const std::optional<TClapEventParamValue> Event = ParamValueOf(Events->Get(Events, Read++))) {
        Change = {static_cast<TVstInt32>(std::min(Event->Header.Time, Frames)), static_cast<int>(Event->ParamId),
                  Event->Value};
        return true;
      }
    return false;
  };
  ProcessInPieces(FModule->Driver(), Inputs, Outputs, static_cast<TVstInt32>(Frames), Next, csPlain);
}

bool TClapPluginInstance::ParamInfo(std::uint32_t Index, TClapParamInfo& Info) const {
  if (Index >= ParamCount()) return false;
  const TClapParamDescription Param = FModule->Parameter(static_cast<int>(Index));
  Info = TClapParamInfo{};
  Info.Id = Index;
  Info.Flags = FlagsOf(Param.Designation);
  CopyText(Info.Name, sizeof(Info.Name), Param.Name);
  CopyText(Info.Module, sizeof(Info.Module), Param.Group);
  Info.MinValue = Param.Min;
  Info.MaxValue = Param.Max;
  Info.DefaultValue = Param.Default;
  return true;
}

bool TClapPluginInstance::ParamValue(TClapId Id, double& Value) const {
  if (!IsParam(Id)) return false;
  Value = FModule->ParameterValue(static_cast<int>(Id));
  return true;
}

bool TClapPluginInstance::ValueToText(TClapId Id, double Value, char* Buffer, std::uint32_t Capacity) {
  if (!IsParam(Id) || !Buffer || Capacity == 0) return false;
  const std::optional<std::string> Text = FModule->ValueText(static_cast<int>(Id), Value);
  if (Text) CopyText(Buffer, Capacity, *Text);
  return Text.has_value();
}

void TClapPluginInstance::Flush(const TClapInputEvents* In, const TClapOutputEvents* Out) {
  const std::uint32_t Count = In ? In->Size(In) : 0;
  for (std::uint32_t i = 0; i < Count; ++i)
    if (const std::optional<TClapEventParamValue> Event = ParamValueOf(In->Get(In, i)))
      FModule->SetParameter(static_cast<int>(Event->ParamId), Event->Value);
  SendEdits(Out);
}

// While processing, the next block carries the edit; otherwise the host is asked for a flush.
void TClapPluginInstance::Edited(TClapEdit Edit, int Index) {
  FEdits.Push({Edit, Index});
  if (!FProcessing && FHostParams && FHostParams->RequestFlush) FHostParams->RequestFlush(&FHost);
}

void TClapPluginInstance::SendEdits(const TClapOutputEvents* Out) {
  FEdits.Drain([&](const TClapEditQueue::TItem& Item) {
    if (!Out || !IsParam(static_cast<TClapId>(Item.Index))) return;
    const TClapId Id = static_cast<TClapId>(Item.Index);
    if (Item.Edit == TClapEdit::Value) {
      const TClapEventParamValue Event = {{sizeof(TClapEventParamValue), 0, kClapCoreEventSpaceId, cetParamValue, 0},
                                          Id,
                                          nullptr,
                                          -1,
                                          -1,
                                          -1,
                                          -1,
                                          FModule->ParameterValue(Item.Index)};
      Out->TryPush(Out, &Event.Header);
    } else {
      const auto Type = Item.Edit == TClapEdit::GestureBegin ? cetParamGestureBegin : cetParamGestureEnd;
      const TClapEventParamGesture Event = {{sizeof(TClapEventParamGesture), 0, kClapCoreEventSpaceId, Type, 0}, Id};
      Out->TryPush(Out, &Event.Header);
    }
  });
}

bool TClapPluginInstance::SaveState(const TClapOStream& Stream) const {
  const std::vector<std::uint8_t> State = FModule->SaveState();
  for (std::size_t Written = 0; Written < State.size();) {
    const std::int64_t Count = Stream.Write(&Stream, State.data() + Written, State.size() - Written);
    if (Count <= 0) return false;
    Written += static_cast<std::size_t>(Count);
  }
  return true;
}

// Read to the stream's end; then the module takes the whole or refuses it, and the host rereads the values.
bool TClapPluginInstance::LoadState(const TClapIStream& Stream) {
  std::vector<std::uint8_t> State;
  std::uint8_t Buffer[256];
  for (;;) {
    const std::int64_t Count = Stream.Read(&Stream, Buffer, sizeof(Buffer));
    if (Count < 0) return false;
    if (Count == 0) break;
    State.insert(State.end(), Buffer, Buffer + std::min<std::int64_t>(Count, sizeof(Buffer)));
    if (State.size() > kMaxStateSize) return false;
  }
  if (!FModule->LoadState(State)) return false;
  if (FHostParams && FHostParams->Rescan) FHostParams->Rescan(&FHost, cprValues);
  return true;
}
