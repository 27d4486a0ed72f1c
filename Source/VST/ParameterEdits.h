// The parameters an editor gesture holds: a knob grabbed and not yet let go.
// At most one edit per parameter is open, so that a host hears one begin and
// one end per gesture, in that order, whatever the controls report. Used on
// the editor's thread only; sized while parameters are declared.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

class TParameterEdits {
 public:
  void SetCount(int Count) { FOpen.resize(static_cast<std::size_t>(std::max(Count, 0))); }

  // Opens the edit of Index; false when it is open already or Index names no parameter.
  bool Open(int Index) { return Store(Index, true); }
  // Closes the edit of Index; false when none is open.
  bool Close(int Index) { return Store(Index, false); }
  // Closes every open edit, calling Closed(Index) for each in index order. Each is closed
  // before its call, so that a call that raises leaves no edit to be closed twice.
  template <typename TClosed>
  void CloseAll(TClosed Closed) {
    for (std::size_t i = 0; i < FOpen.size(); ++i)
      if (FOpen[i]) {
        FOpen[i] = false;
        Closed(static_cast<int>(i));
      }
  }

 private:
  // Stores Open for Index; false when Index names no parameter or its edit is so already.
  bool Store(int Index, bool Open) {
    if (Index < 0 || Index >= static_cast<int>(FOpen.size())) return false;
    auto Edit = FOpen[static_cast<std::size_t>(Index)];
    if (Edit == Open) return false;
    Edit = Open;
    return true;
  }

  std::vector<bool> FOpen;
};
