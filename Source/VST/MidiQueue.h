// The outgoing event queue: an event list with room for 2048 addresses, of
// which the first 1024 point at preallocated event slots. Queueing a MIDI event
// writes into the next slot and never allocates; at most 1023 events are sent,
// later ones overwrite the last slot, which is never sent.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "VST/VSTEffect.h"

class TMidiQueue {
 public:
  static constexpr int kSlotCount = 1024;
  static constexpr int kListCapacity = 2048;
  static constexpr TVstInt32 kMaxQueued = kSlotCount - 1;

  TMidiQueue();
  TMidiQueue(const TMidiQueue&) = delete;
  TMidiQueue& operator=(const TMidiQueue&) = delete;

  // Queues a MIDI event: Bytes (at most four) become its first MIDI bytes, the rest keep their values.
  void AddMidi(std::initializer_list<std::uint8_t> Bytes, TVstInt32 DeltaFrames);
  // Queues a system-exclusive event with a copy of Bytes bytes of Data (an empty dump for 0 or no Data).
  void AddSysEx(const void* Data, TVstInt32 Bytes, TVstInt32 DeltaFrames);

  TVstInt32 Count() const { return FList.NumEvents; }
  // The list in the published layout, for amProcessEvents.
  TVstEvents* List() { return reinterpret_cast<TVstEvents*>(&FList); }
  void Clear() { FList.NumEvents = 0; }

 private:
  // One event record of 48 bytes, read by the host through the common event header.
  union TSlot {
    TVstEvent Event;
    TVstMidiEvent Midi;
    TVstMidiSysExEvent SysEx;
    unsigned char Bytes[48];
  };
  // The published event list with a fixed-length address array.
  struct TEventList {
    TVstInt32 NumEvents;
    TVstIntPtr Reserved;
    TVstEvent* Events[kListCapacity];
  };

  TSlot& NextSlot(TVstInt32 EventType);
  void Advance();

  std::unique_ptr<TSlot[]> FSlots;
  // Each slot's system-exclusive dump, kept apart from the slot so that a MIDI
  // event written over it cannot lose or corrupt the buffer.
  std::vector<std::vector<char>> FSysExDumps;
  TEventList FList{};
};
