// A debug aid for editor hosting. An editor's code runs on the thread that
// opened it; a host may still hand its user interface to another thread, so an
// editor entry that comes on another thread is reported on standard error and
// runs all the same. Each kind of entry is reported once per opening of an
// editor: a host that always calls from another thread says so once, not at
// every idle tick.
#pragma once

#include <bitset>
#include <mutex>
#include <thread>
#include <vector>

#include "VST/VSTEffect.h"

class TEditorThreadCheck {
 public:
  // The calling thread opened the editor of Module.
  void Opened(const void* Module);
  // The editor of Module closed: until it opens again, no thread is its own.
  void Closed(const void* Module);
  // Reports Entry when the editor of Module is open and the calling thread is not the one that opened it.
  void Check(const void* Module, TDispatcherOpcode Entry);

 private:
  struct TOpening {
    const void* Module;
    std::thread::id Thread;
    std::bitset<kDispatcherOpcodeCount> Reported;
  };
  TOpening* Find(const void* Module);

  std::mutex FMutex;
  std::vector<TOpening> FOpenings;
};

// The check the editor entries of every module report to.
TEditorThreadCheck& EditorThreadCheck();
