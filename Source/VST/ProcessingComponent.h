// The processing components a module can queue: an abstract component with
// its properties and operations, the MIDI record it receives, and the
// non-owning list that applies an operation to every registered component.
#pragma once

#include <cstdint>
#include <vector>

#include "Core/Component.h"

// A MIDI event as processing components receive it.
struct TQivMidiEvent {
  std::uint8_t MidiData[3];
  std::int32_t DeltaFrames;
  std::int32_t NoteOffset;
  std::int32_t NoteLength;
  std::int8_t Detune;
  std::uint8_t NoteOffVelocity;
};

class TQivProcessingComponent : public TComponent {
 public:
  explicit TQivProcessingComponent(TComponent* AOwner) : TComponent(AOwner) {}

  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool Value) = 0;
  virtual bool Bypass() const = 0;
  virtual void SetBypass(bool Value) = 0;
  virtual std::int32_t Channels() const = 0;
  virtual void SetChannels(std::int32_t Value) = 0;
  virtual float SampleRate() const = 0;
  virtual void SetSampleRate(float Value) = 0;
  virtual std::int32_t TrailingSamples() const = 0;
  virtual void SetTrailingSamples(std::int32_t Value) = 0;
  // The trailing samples of this component and those it feeds.
  virtual std::int32_t TrailingSamplesQueue() const = 0;

  virtual void Init() = 0;
  virtual void Reset() = 0;
  virtual void ResetQueue() = 0;
  virtual void NoteOff() = 0;
  virtual void NoteOffQueue() = 0;
  // Setting FilterEvent keeps the event from the module's OnProcessMidi.
  virtual void ProcessMidiEvent(const TQivMidiEvent& MidiEvent, bool& FilterEvent) = 0;
  virtual void ProcessMidiEventQueue(const TQivMidiEvent& MidiEvent, bool& FilterEvent) = 0;
};

// Registered components, not owned; every operation walks from the last item to the first.
class TQivProcessingComponentList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TQivProcessingComponent* Items(int Index) const;
  bool Contains(const TQivProcessingComponent* Item) const;
  void Add(TQivProcessingComponent* Item) { FItems.push_back(Item); }
  void Remove(TQivProcessingComponent* Item);

  void SetSampleRate(float Value);
  void SetChannels(std::int32_t Value);
  void SetEnabled(bool Value);
  void SetBypass(bool Value);
  // Offers the event to every item, each with its own flag; true when any item filtered it.
  bool ProcessMidiEventQueue(const TQivMidiEvent& MidiEvent);
  void NoteOffQueue();
  // The largest TrailingSamplesQueue of the items; 0 for an empty list.
  std::int32_t GetTrailingSamplesQueue() const;

 private:
  template <typename TAction>
  void ForEachFromLast(TAction Action) const {
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) Action(**it);
  }

  std::vector<TQivProcessingComponent*> FItems;
};
