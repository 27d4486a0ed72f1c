// The module layer for events: the host's effProcessEvents list handed to the
// plug-in's events by type, and the outgoing MIDI queue that is sent to the
// host at the end of each process call.
#pragma once

#include <cstdint>
#include <memory>

#include "VST/CustomVSTModule.h"
#include "VST/MidiQueue.h"

using TProcessEvents = TEvent<void(TObject* Sender, TVstEvents* Events)>;
using TProcessMidiEvent = TEvent<void(TObject* Sender, const TVstMidiEvent& MidiEvent)>;
using TProcessMidiSysExEvent = TEvent<void(TObject* Sender, const TVstMidiSysExEvent& MidiSysExEvent)>;
using TProcessEvent = TEvent<void(TObject* Sender, const TVstEvent& Event)>;

class TVSTModuleWithMidi : public TCustomVSTModule {
 public:
  explicit TVSTModuleWithMidi(TComponent* AOwner) : TCustomVSTModule(AOwner) {}

  // Incoming events, on the audio thread inside effProcessEvents: they must not allocate, block or call the host.
  TProcessEvents OnProcessEvents;
  TProcessMidiEvent OnProcessMidi;
  TProcessMidiSysExEvent OnProcessMidiSysEx;
  TProcessEvent OnProcessEvent;

  // Opening creates the outgoing queue of a module whose can-dos say it sends events,
  // so that its process handler does not allocate it.
  TVstIntPtr HostCallOpen(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallProcessEvents(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  void HostCallProcess(float** Inputs, float** Outputs, TVstInt32 SampleFrames) override;
  void HostCallProcess32Replacing(float** Inputs, float** Outputs, TVstInt32 SampleFrames) override;
  void HostCallProcess64Replacing(double** Inputs, double** Outputs, TVstInt32 SampleFrames) override;

  // Outgoing events, queued on the audio thread (the queue has no lock) and sent at the end of the process call.
  // Offset becomes the event's DeltaFrames; the channel is added to the status byte; bytes keep their low 8 bits.
  void MidiOut(int b1, int b2, int b3, int b4, TVstInt32 Offset = 0);
  void MidiNoteOff(int Channel, int Note, int Value, TVstInt32 Offset = 0);
  void MidiNoteOn(int Channel, int Note, int Value, TVstInt32 Offset = 0);
  void MidiPolyAftertouch(int Channel, int Note, int Value, TVstInt32 Offset = 0);
  void MidiCC(int Channel, int Number, int Value, TVstInt32 Offset = 0);
  void MidiProgramChange(int Channel, int Value, TVstInt32 Offset = 0);
  void MidiChannelAftertouch(int Channel, int Value, TVstInt32 Offset = 0);
  // Value is the bend around the centre, -8192 ... 8191.
  void MidiPitchBend(int Channel, int Value, TVstInt32 Offset = 0);
  void MidiPitchBend2(int Channel, int Data1, int Data2, TVstInt32 Offset = 0);
  // Sends Length + 1 bytes of Data as one system-exclusive event: Length is the
  // index of the last byte (usually F7), so the caller must supply Length + 1
  // readable bytes. A negative Length sends an empty dump.
  void MidiSendSysEx(const void* Data, TVstInt32 Length, TVstInt32 Offset = 0);

  // The events queued for the end of the current process call.
  TVstInt32 QueuedEventCount() const { return FMidiEvent ? FMidiEvent->Count() : 0; }

 protected:
  // One incoming MIDI event; the processing layer first offers it to its components.
  virtual void ProcessMidiEvent(const TVstMidiEvent& MidiEvent);

 private:
  void ChannelMessage(int Status, int Channel, int Data1, int Data2, TVstInt32 Offset);
  void SendQueuedEvents();
  TMidiQueue& MidiQueue();

  // About 88 KiB, so it exists only once the module sends events: from open when
  // its can-dos say so, otherwise from the first queued event.
  std::unique_ptr<TMidiQueue> FMidiEvent;
};
