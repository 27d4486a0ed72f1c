#include "VST/MidiQueue.h"

#include <cstring>

namespace {

// The published size of an event without its type and size fields.
constexpr TVstInt32 kEventByteSize = 24;

}  // namespace

static_assert(sizeof(TVstMidiSysExEvent) <= 48 && sizeof(TVstMidiEvent) <= 48);

TMidiQueue::TMidiQueue() : FSlots(new TSlot[kSlotCount]()), FSysExDumps(kSlotCount) {
  static_assert(offsetof(TEventList, NumEvents) == offsetof(TVstEvents, NumEvents));
  static_assert(offsetof(TEventList, Events) == offsetof(TVstEvents, Events));
  for (int i = 0; i < kSlotCount; ++i) {
    FSlots[i].Event.EventType = etMidi;
    FSlots[i].Event.ByteSize = kEventByteSize;
    FList.Events[i] = &FSlots[i].Event;
  }
}

void TMidiQueue::Advance() {
  if (FList.NumEvents < kMaxQueued) ++FList.NumEvents;
}

// A slot that held an event of the other type starts afresh, so that no part of a
// dump's length or address is read back as MIDI fields, nor MIDI bytes as reserved fields.
TMidiQueue::TSlot& TMidiQueue::NextSlot(TVstInt32 EventType) {
  TSlot& Slot = FSlots[FList.NumEvents];
  if (Slot.Event.EventType != EventType) {
    std::memset(&Slot, 0, sizeof(Slot));
    Slot.Event.EventType = EventType;
    Slot.Event.ByteSize = kEventByteSize;
  }
  return Slot;
}

void TMidiQueue::AddMidi(std::initializer_list<std::uint8_t> Bytes, TVstInt32 DeltaFrames) {
  TSlot& Slot = NextSlot(etMidi);
  std::size_t i = 0;
  for (std::uint8_t Byte : Bytes)
    if (i < sizeof(Slot.Midi.MidiData)) Slot.Midi.MidiData[i++] = Byte;
  Slot.Midi.DeltaFrames = DeltaFrames;
  Advance();
}

void TMidiQueue::AddSysEx(const void* Data, TVstInt32 Bytes, TVstInt32 DeltaFrames) {
  const std::size_t Count = Data && Bytes > 0 ? static_cast<std::size_t>(Bytes) : 0;
  std::vector<char>& Dump = FSysExDumps[static_cast<std::size_t>(FList.NumEvents)];
  Dump.resize(Count);
  if (Count > 0) std::memcpy(Dump.data(), Data, Count);
  TSlot& Slot = NextSlot(etSysEx);
  Slot.SysEx.DeltaFrames = DeltaFrames;
  Slot.SysEx.DumpBytes = static_cast<TVstInt32>(Count);
  Slot.SysEx.SysExDump = Dump.data();
  Advance();
}
