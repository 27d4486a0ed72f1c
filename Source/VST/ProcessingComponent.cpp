#include "VST/ProcessingComponent.h"

#include <algorithm>

#include "Core/Errors.h"

TQivProcessingComponent* TQivProcessingComponentList::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw IndexOutOfBounds(Index);
  return FItems[static_cast<std::size_t>(Index)];
}

bool TQivProcessingComponentList::Contains(const TQivProcessingComponent* Item) const {
  return std::find(FItems.begin(), FItems.end(), Item) != FItems.end();
}

void TQivProcessingComponentList::Remove(TQivProcessingComponent* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it != FItems.end()) FItems.erase(it);
}

void TQivProcessingComponentList::SetSampleRate(float Value) {
  ForEachFromLast([=](TQivProcessingComponent& Item) { Item.SetSampleRate(Value); });
}

void TQivProcessingComponentList::SetChannels(std::int32_t Value) {
  ForEachFromLast([=](TQivProcessingComponent& Item) { Item.SetChannels(Value); });
}

void TQivProcessingComponentList::SetEnabled(bool Value) {
  ForEachFromLast([=](TQivProcessingComponent& Item) { Item.SetEnabled(Value); });
}

void TQivProcessingComponentList::SetBypass(bool Value) {
  ForEachFromLast([=](TQivProcessingComponent& Item) { Item.SetBypass(Value); });
}

bool TQivProcessingComponentList::ProcessMidiEventQueue(const TQivMidiEvent& MidiEvent) {
  bool Filtered = false;
  ForEachFromLast([&](TQivProcessingComponent& Item) {
    bool FilterEvent = false;
    Item.ProcessMidiEventQueue(MidiEvent, FilterEvent);
    Filtered = Filtered || FilterEvent;
  });
  return Filtered;
}

void TQivProcessingComponentList::NoteOffQueue() {
  ForEachFromLast([](TQivProcessingComponent& Item) { Item.NoteOffQueue(); });
}

std::int32_t TQivProcessingComponentList::GetTrailingSamplesQueue() const {
  std::int32_t Largest = 0;
  ForEachFromLast([&](TQivProcessingComponent& Item) { Largest = std::max(Largest, Item.TrailingSamplesQueue()); });
  return Largest;
}
