#include "ClapThreadCheck.h"

#include <cstdio>

namespace {

struct TEntryRule {
  const char* Name;
  TClapThread Thread;
};

constexpr TEntryRule kRules[] = {
#define OMBREL_CLAP_ENTRY_RULE(Id, Name, Thread) {Name, TClapThread::Thread},
    OMBREL_CLAP_ENTRIES(OMBREL_CLAP_ENTRY_RULE)
#undef OMBREL_CLAP_ENTRY_RULE
};
static_assert(std::size(kRules) == static_cast<std::size_t>(TClapEntry::Count));

bool IsAudio(TClapThread Thread, bool Processing) {
  return Thread == TClapThread::Audio || (Thread == TClapThread::AudioWhileProcessing && Processing);
}

}  // namespace

void TClapThreadCheck::Initialised(const TClapHostThreadCheck* HostCheck) {
  FHostCheck = HostCheck;
  FMainThread = std::this_thread::get_id();
}

bool TClapThreadCheck::OnItsThread(const TClapHost& Host, TClapThread Thread, bool Processing) const {
  const bool Audio = IsAudio(Thread, Processing);
  if (FHostCheck) return Audio ? FHostCheck->IsAudioThread(&Host) : FHostCheck->IsMainThread(&Host);
  return Audio || FMainThread == std::thread::id() || std::this_thread::get_id() == FMainThread;
}

void TClapThreadCheck::Check(const TClapHost& Host, TClapEntry Entry, bool Processing) {
  const auto Index = static_cast<std::size_t>(Entry);
  const TEntryRule& Rule = kRules[Index];
  if (OnItsThread(Host, Rule.Thread, Processing)) return;
  std::lock_guard Guard(FMutex);
  if (FReported[Index]) return;
  FReported[Index] = true;
  std::fprintf(stderr,
               "CLAP thread check: %s came on another thread than the host's %s thread (reported once per "
               "instance)\n",
               Rule.Name, IsAudio(Rule.Thread, Processing) ? "audio" : "main");
}
