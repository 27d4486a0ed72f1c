#include "VST/VSTModuleWithMidi.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Unsigned, so that sums of wild arguments wrap instead of overflowing.
std::uint8_t LowByte(long long Value) {
  return static_cast<std::uint8_t>(static_cast<unsigned long long>(Value) & 0xFFu);
}

constexpr int kPitchBendCentre = 8192;

}  // namespace

TVstIntPtr TVSTModuleWithMidi::HostCallOpen(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) {
  if (CanDos().Contains(vcdSendVstEvents) || CanDos().Contains(vcdSendVstMidiEvent)) MidiQueue();
  return TCustomVSTModule::HostCallOpen(Index, Value, Ptr, Opt);
}

TMidiQueue& TVSTModuleWithMidi::MidiQueue() {
  if (!FMidiEvent) FMidiEvent = std::make_unique<TMidiQueue>();
  return *FMidiEvent;
}

// Incoming

TVstIntPtr TVSTModuleWithMidi::HostCallProcessEvents(TVstInt32, TVstIntPtr, void* Ptr, float) {
  auto* Events = static_cast<TVstEvents*>(Ptr);
  if (!Events) return 1;
  if (OnProcessEvents) OnProcessEvents(this, Events);
  // The host's list holds NumEvents slots where the record declares two: read them through a pointer.
  TVstEvent* const* Slots = Events->Events;
  for (TVstInt32 i = 0; i < Events->NumEvents; ++i) {
    const TVstEvent* Event = Slots[i];
    if (!Event) continue;  // a hole in the host's list carries nothing to dispatch
    switch (Event->EventType) {
      case etMidi: ProcessMidiEvent(*reinterpret_cast<const TVstMidiEvent*>(Event)); break;
      case etSysEx:
        if (OnProcessMidiSysEx) OnProcessMidiSysEx(this, *reinterpret_cast<const TVstMidiSysExEvent*>(Event));
        break;
      default:
        if (OnProcessEvent) OnProcessEvent(this, *Event);
    }
  }
  return 1;
}

void TVSTModuleWithMidi::ProcessMidiEvent(const TVstMidiEvent& MidiEvent) {
  if (OnProcessMidi) OnProcessMidi(this, MidiEvent);
}

// Process calls: whatever the plug-in queued during the call goes to the host after it.

void TVSTModuleWithMidi::HostCallProcess(float** Inputs, float** Outputs, TVstInt32 SampleFrames) {
  TCustomVSTModule::HostCallProcess(Inputs, Outputs, SampleFrames);
  SendQueuedEvents();
}

void TVSTModuleWithMidi::HostCallProcess32Replacing(float** Inputs, float** Outputs, TVstInt32 SampleFrames) {
  TCustomVSTModule::HostCallProcess32Replacing(Inputs, Outputs, SampleFrames);
  SendQueuedEvents();
}

void TVSTModuleWithMidi::HostCallProcess64Replacing(double** Inputs, double** Outputs, TVstInt32 SampleFrames) {
  TCustomVSTModule::HostCallProcess64Replacing(Inputs, Outputs, SampleFrames);
  SendQueuedEvents();
}

void TVSTModuleWithMidi::SendQueuedEvents() {
  if (QueuedEventCount() == 0) return;
  SendVstEventsToHost(FMidiEvent->List());
  FMidiEvent->Clear();
}

// Outgoing

void TVSTModuleWithMidi::MidiOut(int b1, int b2, int b3, int b4, TVstInt32 Offset) {
  MidiQueue().AddMidi({LowByte(b1), LowByte(b2), LowByte(b3), LowByte(b4)}, Offset);
}

void TVSTModuleWithMidi::ChannelMessage(int Status, int Channel, int Data1, int Data2, TVstInt32 Offset) {
  MidiQueue().AddMidi({LowByte(static_cast<long long>(Status) + Channel), LowByte(Data1), LowByte(Data2)}, Offset);
}

void TVSTModuleWithMidi::MidiNoteOff(int Channel, int Note, int Value, TVstInt32 Offset) {
  ChannelMessage(0x80, Channel, Note, Value, Offset);
}
void TVSTModuleWithMidi::MidiNoteOn(int Channel, int Note, int Value, TVstInt32 Offset) {
  ChannelMessage(0x90, Channel, Note, Value, Offset);
}
void TVSTModuleWithMidi::MidiPolyAftertouch(int Channel, int Note, int Value, TVstInt32 Offset) {
  ChannelMessage(0xA0, Channel, Note, Value, Offset);
}
void TVSTModuleWithMidi::MidiCC(int Channel, int Number, int Value, TVstInt32 Offset) {
  ChannelMessage(0xB0, Channel, Number, Value, Offset);
}
void TVSTModuleWithMidi::MidiProgramChange(int Channel, int Value, TVstInt32 Offset) {
  ChannelMessage(0xC0, Channel, Value, 0, Offset);
}
void TVSTModuleWithMidi::MidiChannelAftertouch(int Channel, int Value, TVstInt32 Offset) {
  ChannelMessage(0xD0, Channel, Value, 0, Offset);
}
void TVSTModuleWithMidi::MidiPitchBend(int Channel, int Value, TVstInt32 Offset) {
  const long long v = static_cast<long long>(Value) + kPitchBendCentre;
  ChannelMessage(0xE0, Channel, static_cast<int>(v % 128), static_cast<int>(v / 128), Offset);
}
void TVSTModuleWithMidi::MidiPitchBend2(int Channel, int Data1, int Data2, TVstInt32 Offset) {
  ChannelMessage(0xE0, Channel, Data1, Data2, Offset);
}

// Length + 1 is formed in 64 bits so that the largest Length cannot overflow;
// the event's byte count is a 32-bit field.
void TVSTModuleWithMidi::MidiSendSysEx(const void* Data, TVstInt32 Length, TVstInt32 Offset) {
  const std::int64_t Bytes =
      std::clamp<std::int64_t>(std::int64_t{Length} + 1, 0, std::numeric_limits<TVstInt32>::max());
  MidiQueue().AddSysEx(Data, static_cast<TVstInt32>(Bytes), Offset);
}
