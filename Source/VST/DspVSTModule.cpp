#include "VST/DspVSTModule.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "VST/VSTError.h"

// Bound events and the effective events derived from them

template <typename T, TDspVSTModule::TBoundEvent<T> Bound>
bool TDspVSTModule::StoreBound(const TProcessAudioEvent<T>& Value) {
  if (Value.SameCode(this->*Bound)) return false;
  this->*Bound = Value;
  return true;
}

void TDspVSTModule::SetOnProcess(const TProcessAudio32Event& Value) {
  if (StoreBound<float, &TDspVSTModule::FOnProcess>(Value)) UpdateEffective32Events();
}

void TDspVSTModule::SetOnProcess32Replacing(const TProcessAudio32Event& Value) {
  if (StoreBound<float, &TDspVSTModule::FOnProcess32Replacing>(Value)) UpdateEffective32Events();
}

void TDspVSTModule::SetOnProcess64Replacing(const TProcessAudio64Event& Value) {
  if (StoreBound<double, &TDspVSTModule::FOnProcess64Replacing>(Value))
    FOnProcess64ReplacingEx = EffectiveEvent<double, &TDspVSTModule::FOnProcess64Replacing>();
}

template <typename T, TDspVSTModule::TBoundEvent<T> Bound>
TProcessAudioEvent<T> TDspVSTModule::EffectiveEvent() {
  using TEventT = TProcessAudioEvent<T>;
  switch (FProcessingMode) {
    case pmBlockSave:
      return this->*Bound ? TEventT::template Bind<&TDspVSTModule::ProcessBlockSave<T, Bound>>(this) : TEventT();
    case pmCopy: return TEventT::template Bind<&TDspVSTModule::ProcessCopy<T>>(this);
    case pmMute: return TEventT::template Bind<&TDspVSTModule::ProcessMute<T>>(this);
    case pmDspQueue: return TEventT::template Bind<&TDspVSTModule::ProcessQueuePassThrough<T>>(this);
    default: return this->*Bound;
  }
}

void TDspVSTModule::UpdateEffective32Events() {
  SetEffective32Events(EffectiveEvent<float, &TDspVSTModule::FOnProcess>(),
                       EffectiveEvent<float, &TDspVSTModule::FOnProcess32Replacing>());
}

void TDspVSTModule::UpdateEffectiveEvents() {
  UpdateEffective32Events();
  FOnProcess64ReplacingEx = EffectiveEvent<double, &TDspVSTModule::FOnProcess64Replacing>();
}

// Mode and block properties

// The buffers and the reported delay are brought in line before the effective
// events change, so no wrapper ever runs on buffers of another mode.
void TDspVSTModule::SetProcessingMode(TProcessingMode Value) {
  if (Value == FProcessingMode) return;
  FProcessingMode = Value;
  if (Value == pmBlockSave)
    UpdateBlockBuffers();
  else
    UpdateRecordDelay();
  ReserveProcessBuffers();
  UpdateEffectiveEvents();
}

void TDspVSTModule::SetBlockModeSize(std::uint32_t Value) {
  FBlockModeSize = Value;
  UseBlockModePair();
  UpdateBlockBuffers();
}

void TDspVSTModule::SetBlockModeOverlap(std::uint32_t Value) {
  FBlockModeOverlap = Value;
  const std::uint32_t SizeInUse = FBlockPair.Size;
  UseBlockModePair();
  if (FBlockPair.Size != SizeInUse)  // the size stored earlier and refused is taken with this overlap
    UpdateBlockBuffers();
  else if (FProcessingMode == pmBlockSave)
    UpdateRecordDelay();
}

void TDspVSTModule::UseBlockModePair() {
  if (FBlockModeSize <= FBlockModeOverlap)
    throw EVstError("Block size (" + std::to_string(FBlockModeSize) + ") must be above the overlap (" +
                    std::to_string(FBlockModeOverlap) + ")");
  FBlockPair = {FBlockModeSize, FBlockModeOverlap};
}

void TDspVSTModule::UpdateBlockBuffers() {
  if (FProcessingMode != pmBlockSave) {
    FBlockInBuffer32.Free();
    FBlockOutBuffer32.Free();
    FBlockInBuffer64.Free();
    FBlockOutBuffer64.Free();
    return;
  }
  FBlockInBuffer32.Zeroed(numInputs(), FBlockPair.Size);
  FBlockInBuffer64.Zeroed(numInputs(), FBlockPair.Size);
  FBlockOutBuffer32.Zeroed(numOutputs(), FBlockPair.Size);
  FBlockOutBuffer64.Zeroed(numOutputs(), FBlockPair.Size);
  FBlockPosition = FBlockPair.Overlap;
  UpdateRecordDelay();
}

// In block mode the host hears each block S - O frames late.
TVstInt32 TDspVSTModule::RecordInitialDelay() const {
  if (FProcessingMode != pmBlockSave) return InitialDelay();
  const std::int64_t BlockDelay = static_cast<std::int64_t>(FBlockPair.Size) - FBlockPair.Overlap;
  const std::int64_t Delay = std::max<std::int64_t>(InitialDelay(), BlockDelay);
  return static_cast<TVstInt32>(std::min<std::int64_t>(Delay, std::numeric_limits<TVstInt32>::max()));
}

void TDspVSTModule::UpdateRecordDelay() {
  if (FEffect.InitialDelay != RecordInitialDelay()) InitialDelayChanged();
}

// Channels, sample rate and scratch

TVstInt32 TDspVSTModule::ChannelCount() const { return std::max(numInputs(), numOutputs()); }

void TDspVSTModule::NotifyIOChanged() {
  TVSTModuleWithPrograms::NotifyIOChanged();
  FDspQueueList.SetChannels(ChannelCount());
}

void TDspVSTModule::ChannelCountChanged() {
  TVSTModuleWithPrograms::ChannelCountChanged();
  UpdateBlockBuffers();
}

void TDspVSTModule::ReserveProcessBuffers() {
  TVSTModuleWithPrograms::ReserveProcessBuffers();
  if (FProcessingMode != pmDspQueue) return;
  FQueueScratch32.Reserve(ChannelCount(), ReservedFrames());
  FQueueScratch64.Reserve(ChannelCount(), ReservedFrames());
}

void TDspVSTModule::SampleRateChanged() {
  FDspQueueList.SetSampleRate(SampleRate());
  TVSTModuleWithPrograms::SampleRateChanged();
}

// Processing-component queue

void TDspVSTModule::SetDspDirectProcessItem(TQivProcessingComponent* Value) {
  if (Value == FDspDirectProcessItem) return;
  if (!Value) {
    FDspDirectProcessItem = nullptr;
    return;
  }
  if (!FDspQueueList.Contains(Value)) throw EVstError("DspDirectProcessItem has to be the first item of a queue");
  FDspDirectProcessItem = Value;
  SetProcessingMode(pmDspQueue);
}

void TDspVSTModule::RegisterDSPItem(TQivProcessingComponent* Item) {
  if (!Item) return;
  if (!FDspQueueList.Contains(Item)) {
    FDspQueueList.Add(Item);
    if (FProcessingMode == pmDspQueue && !FDspDirectProcessItem) FDspDirectProcessItem = Item;
  }
  Item->SetSampleRate(SampleRate());
  Item->SetChannels(ChannelCount());
}

void TDspVSTModule::UnRegisterDSPItem(TQivProcessingComponent* Item) {
  if (!FDspQueueList.Contains(Item)) return;
  FDspQueueList.Remove(Item);
  if (Item == FDspDirectProcessItem)
    FDspDirectProcessItem = FDspQueueList.Count() > 0 ? FDspQueueList.Items(0) : nullptr;
}

// Incoming MIDI: the components may filter an event before it reaches OnProcessMidi.
void TDspVSTModule::ProcessMidiEvent(const TVstMidiEvent& MidiEvent) {
  const TQivMidiEvent Event{{MidiEvent.MidiData[0], MidiEvent.MidiData[1], MidiEvent.MidiData[2]},
                            MidiEvent.DeltaFrames,
                            MidiEvent.NoteOffset,
                            MidiEvent.NoteLength,
                            MidiEvent.Detune,
                            MidiEvent.NoteOffVelocity};
  if (!FDspQueueList.ProcessMidiEventQueue(Event)) TVSTModuleWithPrograms::ProcessMidiEvent(MidiEvent);
}

// Wrappers

template <typename T>
TChannelBuffers<T>& TDspVSTModule::BlockInBuffer() {
  if constexpr (std::is_same_v<T, float>)
    return FBlockInBuffer32;
  else
    return FBlockInBuffer64;
}

template <typename T>
TChannelBuffers<T>& TDspVSTModule::BlockOutBuffer() {
  if constexpr (std::is_same_v<T, float>)
    return FBlockOutBuffer32;
  else
    return FBlockOutBuffer64;
}

template <typename T>
TChannelBuffers<T>& TDspVSTModule::QueueScratch() {
  if constexpr (std::is_same_v<T, float>)
    return FQueueScratch32;
  else
    return FQueueScratch64;
}

// Moves Count frames at host frame Frame into the input block at the block
// position, and the same span of the output block out to the host.
template <typename T>
void TDspVSTModule::ExchangeBlock(const T* const* Inputs, T* const* Outputs, std::uint32_t Frame, std::uint32_t Count) {
  for (TVstInt32 c = 0; c < numInputs(); ++c)
    std::copy_n(Inputs[c] + Frame, Count, BlockInBuffer<T>().Channel(c) + FBlockPosition);
  for (TVstInt32 c = 0; c < numOutputs(); ++c)
    std::copy_n(BlockOutBuffer<T>().Channel(c) + FBlockPosition, Count, Outputs[c] + Frame);
}

// Collects host frames into blocks of the size in use; each full block goes to the
// bound event, and its last overlap-in-use input frames start the next block.
template <typename T, TDspVSTModule::TBoundEvent<T> Bound>
void TDspVSTModule::ProcessBlockSave(const T* const* Inputs, T* const* Outputs, std::uint32_t SampleFrames) {
  const std::uint32_t Size = FBlockPair.Size, Overlap = FBlockPair.Overlap;
  std::uint32_t Done = 0;
  while (Done < SampleFrames) {
    const std::uint32_t Remaining = SampleFrames - Done;
    if (static_cast<std::uint64_t>(Remaining) + FBlockPosition < Size) {
      ExchangeBlock(Inputs, Outputs, Done, Remaining);
      FBlockPosition += Remaining;
      return;
    }
    const std::uint32_t Count = Size - FBlockPosition;
    ExchangeBlock(Inputs, Outputs, Done, Count);
    if (const TProcessAudioEvent<T>& Event = this->*Bound)
      Event(BlockInBuffer<T>().Data(), BlockOutBuffer<T>().Data(), Size);
    for (TVstInt32 c = 0; c < numInputs(); ++c) {
      T* Channel = BlockInBuffer<T>().Channel(c);
      std::copy_n(Channel + (Size - Overlap), Overlap, Channel);
    }
    Done += Count;
    FBlockPosition = Overlap;
  }
}

template <typename T>
void TDspVSTModule::ProcessCopy(const T* const* Inputs, T* const* Outputs, std::uint32_t SampleFrames) {
  const TVstInt32 Channels = std::min(numInputs(), numOutputs());
  for (TVstInt32 c = 0; c < Channels; ++c) std::memmove(Outputs[c], Inputs[c], SampleFrames * sizeof(T));
}

template <typename T>
void TDspVSTModule::ProcessMute(const T* const*, T* const* Outputs, std::uint32_t SampleFrames) {
  for (TVstInt32 c = 0; c < numOutputs(); ++c) std::fill_n(Outputs[c], SampleFrames, T(0));
}

// No component runs here: outputs with a matching input carry it, the others zeros.
// The scratch makes the result independent of how the host's buffers overlap.
template <typename T>
void TDspVSTModule::ProcessQueuePassThrough(const T* const* Inputs, T* const* Outputs, std::uint32_t SampleFrames) {
  T* const* Scratch = QueueScratch<T>().Zeroed(ChannelCount(), SampleFrames);
  for (TVstInt32 c = 0; c < numInputs(); ++c) std::copy_n(Inputs[c], SampleFrames, Scratch[c]);
  for (TVstInt32 c = 0; c < numOutputs(); ++c) std::copy_n(Scratch[c], SampleFrames, Outputs[c]);
}
