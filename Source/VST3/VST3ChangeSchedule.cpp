#include "VST3ChangeSchedule.h"

#include <algorithm>

using namespace Vst3;

TVST3ChangeSchedule::TVST3ChangeSchedule(int ParameterCount)
    : FParameterCount(static_cast<std::size_t>(std::max(ParameterCount, 0))) {
  FCursors.reserve(FParameterCount);
}

// A point the queue does not give ends its queue.
bool TVST3ChangeSchedule::Read(TCursor& Cursor) const {
  return Cursor.Next >= Cursor.Count || Cursor.Queue->GetPoint(Cursor.Next, Cursor.Offset, Cursor.Value) == kResultOk;
}

bool TVST3ChangeSchedule::Scheduled(int Parameter) const {
  return std::any_of(FCursors.begin(), FCursors.end(),
                     [Parameter](const TCursor& C) { return C.Parameter == Parameter; });
}

void TVST3ChangeSchedule::Start(IParameterChanges* Changes) {
  FCursors.clear();
  const TInt32 Queues = Changes ? Changes->GetParameterCount() : 0;
  for (TInt32 i = 0; i < Queues; ++i) {
    IParamValueQueue* Queue = Changes->GetParameterData(i);
    if (!Queue) continue;
    const TParamID Id = Queue->GetParameterId();
    if (Id >= FParameterCount || Scheduled(static_cast<int>(Id))) continue;
    TCursor Cursor{Queue, static_cast<int>(Id), Queue->GetPointCount(), 0, 0, 0};
    if (Read(Cursor)) FCursors.push_back(Cursor);
  }
}

bool TVST3ChangeSchedule::Next(TParameterChange& Change) {
  TCursor* First = nullptr;
  for (TCursor& Cursor : FCursors)
    if (Cursor.Next < Cursor.Count && (!First || Cursor.Offset < First->Offset)) First = &Cursor;
  if (!First) return false;
  Change = {First->Offset, First->Parameter, First->Value};
  ++First->Next;
  if (!Read(*First)) First->Next = First->Count;
  return true;
}
