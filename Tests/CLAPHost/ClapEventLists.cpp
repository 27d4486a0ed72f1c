#include "ClapEventLists.h"

#include <cstring>

TClapInputEventList::TClapInputEventList() : FRecord{this, Size, Get} {}

void TClapInputEventList::AddParamValue(std::uint32_t Time, TClapId ParamId, double Value) {
  const TClapEventHeader Header = {sizeof(TClapEventParamValue), Time, kClapCoreEventSpaceId, cetParamValue, 0};
  FEvents.push_back({Header, ParamId, nullptr, -1, -1, -1, -1, Value});
}

std::uint32_t TClapInputEventList::Size(const TClapInputEvents* List) {
  return static_cast<std::uint32_t>(static_cast<const TClapInputEventList*>(List->Ctx)->FEvents.size());
}

const TClapEventHeader* TClapInputEventList::Get(const TClapInputEvents* List, std::uint32_t Index) {
  const auto& Events = static_cast<const TClapInputEventList*>(List->Ctx)->FEvents;
  return Index < Events.size() ? &Events[Index].Header : nullptr;
}

TClapOutputEventList::TClapOutputEventList() : FRecord{this, TryPush} {}

std::vector<const TClapEventHeader*> TClapOutputEventList::Events() const {
  std::vector<const TClapEventHeader*> Headers;
  for (const auto& Event : FEvents) Headers.push_back(reinterpret_cast<const TClapEventHeader*>(Event.data()));
  return Headers;
}

bool TClapOutputEventList::TryPush(const TClapOutputEvents* List, const TClapEventHeader* Event) {
  if (!Event || Event->Size < sizeof(TClapEventHeader)) return false;
  auto& Copy = static_cast<TClapOutputEventList*>(List->Ctx)->FEvents.emplace_back((Event->Size + 7) / 8);
  std::memcpy(Copy.data(), Event, Event->Size);
  return true;
}
