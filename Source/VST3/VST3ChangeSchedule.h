// The parameter changes of one block, read from the host's queues (one per
// parameter, each in order of its sample offsets) and given one by one in
// order of their offsets across the queues, for ProcessInPieces
// (VST/BlockPieces.h). Nothing here allocates once constructed.
#pragma once

#include <vector>

#include "VST/BlockPieces.h"
#include "VST3/VST3Interfaces.h"

class TVST3ChangeSchedule {
 public:
  // Room for one queue per parameter; the ids 0 ... ParameterCount - 1 are the parameters.
  explicit TVST3ChangeSchedule(int ParameterCount);

  // Reads the queues of Changes (null: none) that belong to a parameter; a second queue of one parameter and
  // the queues of other ids are ignored.
  void Start(Vst3::IParameterChanges* Changes);
  // The change with the lowest offset among the next of each queue (the first queue's on a tie), its value
  // normalised; false when every queue is done.
  bool Next(TParameterChange& Change);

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
