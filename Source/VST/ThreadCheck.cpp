#include "VST/ThreadCheck.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kOpcodeNames[kDispatcherOpcodeCount] = {
#define OMBREL_OPCODE_NAME(Code, Name) "eff" #Name,
    OMBREL_DISPATCHER_OPCODES(OMBREL_OPCODE_NAME)
#undef OMBREL_OPCODE_NAME
};

// Built while the library loads, before the application object, and so freed
// after it: the modules a host left open are freed with the application object,
// and each tells the check that its editor is gone.
TEditorThreadCheck TheEditorThreadCheck;

}  // namespace

TEditorThreadCheck& EditorThreadCheck() { return TheEditorThreadCheck; }

TEditorThreadCheck::TOpening* TEditorThreadCheck::Find(const void* Module) {
  const auto Found = std::find_if(FOpenings.begin(), FOpenings.end(),
                                  [Module](const TOpening& Opening) { return Opening.Module == Module; });
  return Found == FOpenings.end() ? nullptr : &*Found;
}

void TEditorThreadCheck::Opened(const void* Module) {
  std::lock_guard Guard(FMutex);
  if (TOpening* Opening = Find(Module))
    *Opening = {Module, std::this_thread::get_id(), {}};
  else
    FOpenings.push_back({Module, std::this_thread::get_id(), {}});
}

void TEditorThreadCheck::Closed(const void* Module) {
  std::lock_guard Guard(FMutex);
  std::erase_if(FOpenings, [Module](const TOpening& Opening) { return Opening.Module == Module; });
}

void TEditorThreadCheck::Check(const void* Module, TDispatcherOpcode Entry) {
  if (Entry < 0 || Entry >= kDispatcherOpcodeCount) return;
  std::lock_guard Guard(FMutex);
  TOpening* Opening = Find(Module);
  if (!Opening || Opening->Thread == std::this_thread::get_id() || Opening->Reported[Entry]) return;
  Opening->Reported[Entry] = true;
  std::fprintf(stderr,
               "editor thread check: %s came on another thread than the one that opened the editor of module %p "
               "(reported once until the editor opens again)\n",
               kOpcodeNames[Entry], Module);
}
