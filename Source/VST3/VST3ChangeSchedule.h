// The parameter changes of one block, read from the host's queues in order of
// their sample offsets, so that the block runs in pieces split at those
// offsets and each change is applied between two pieces: a change at offset k
// takes effect from frame k on. Nothing here allocates once constructed.
#pragma once

#include <cstdint>
#include <vector>

#include "VST3/VST3Interfaces.h"

class TVST3ChangeSchedule {
 public:
  // Room for one queue per parameter; the ids 0 ... ParameterCount - 1 are the parameters.
  explicit TVST3ChangeSchedule(int ParameterCount);

  // Reads the queues of Changes (null: none) that belong to a parameter; a second queue of one parameter and
  // the queues of other ids are ignored.
  void Start(Vst3::IParameterChanges* Changes);
  // The offset of the first change after the ones applied, or End when none comes before End.
  std::int32_t NextOffset(std::int32_t End) const;
  // Apply(index, normalised value) for each change at an offset up to Offset, in each queue's order.
  template <class TApply>
  void ApplyUpTo(std::int32_t Offset, TApply Apply);

 private:
  struct TCursor {
    Vst3::IParamValueQueue* Queue;
    int Parameter;
    Vst3::TInt32 Count, Next;
    Vst3::TInt32 Offset;  // of point Next
    Vst3::TParamValue Value;
  };
  bool Read(TCursor& Cursor) const;
  bool Scheduled(int Parameter) const;

  std::size_t FParameterCount;
  std::vector<TCursor> FCursors;
};

template <class TApply>
void TVST3ChangeSchedule::ApplyUpTo(std::int32_t Offset, TApply Apply) {
  for (TCursor& Cursor : FCursors)
    while (Cursor.Next < Cursor.Count && Cursor.Offset <= Offset) {
      Apply(Cursor.Parameter, Cursor.Value);
      ++Cursor.Next;
      if (!Read(Cursor)) Cursor.Next = Cursor.Count;
    }
}
