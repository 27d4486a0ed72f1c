#include "ParameterChanges.h"

#include <algorithm>

using namespace Vst3;

TResult TParamValueQueue::GetPoint(TInt32 Index, TInt32& SampleOffset, TParamValue& Value) {
  if (Index < 0 || Index >= GetPointCount()) return kInvalidArgument;
  SampleOffset = FPoints[Index].first;
  Value = FPoints[Index].second;
  return kResultOk;
}

TResult TParamValueQueue::AddPoint(TInt32 SampleOffset, TParamValue Value, TInt32& Index) {
  if (SampleOffset < 0) return kInvalidArgument;
  auto At = std::lower_bound(FPoints.begin(), FPoints.end(), SampleOffset,
                             [](const auto& Point, TInt32 Offset) { return Point.first < Offset; });
  if (At != FPoints.end() && At->first == SampleOffset)
    At->second = Value;
  else
    At = FPoints.insert(At, {SampleOffset, Value});
  Index = static_cast<TInt32>(At - FPoints.begin());
  return kResultOk;
}

void TParameterChanges::Add(TParamID Id, TInt32 SampleOffset, TParamValue Value) {
  TInt32 Index = 0;
  AddParameterData(Id, Index)->AddPoint(SampleOffset, Value, Index);
}

TUInt32 TParameterChanges::AllReferences() const {
  TUInt32 Count = References();
  for (const auto& Queue : FQueues) Count += Queue->References();
  return Count;
}

IParamValueQueue* TParameterChanges::GetParameterData(TInt32 Index) {
  return Index >= 0 && Index < GetParameterCount() ? FQueues[Index].get() : nullptr;
}

IParamValueQueue* TParameterChanges::AddParameterData(const TParamID& Id, TInt32& Index) {
  auto At =
      std::find_if(FQueues.begin(), FQueues.end(), [&](const auto& Queue) { return Queue->GetParameterId() == Id; });
  if (At == FQueues.end()) At = FQueues.insert(At, std::make_unique<TParamValueQueue>(Id));
  Index = static_cast<TInt32>(At - FQueues.begin());
  return At->get();
}
