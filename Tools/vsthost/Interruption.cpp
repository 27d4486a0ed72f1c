#include "Interruption.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "Host/HostError.h"
#include "PendingFile.h"

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};
constexpr unsigned char kStop = 0;  // not a signal: the watcher's cue to return

std::atomic<int> WakeDescriptor{-1};  // lock-free, so the handler may read it

void OnSignal(int Number) {
  const int Saved = errno;
  const unsigned char Byte = static_cast<unsigned char>(Number);
  [[maybe_unused]] const ssize_t Written = write(WakeDescriptor.load(), &Byte, 1);
  errno = Saved;
}

[[noreturn]] void EndOnSignal(int Number) {
  const std::vector<std::string> Finished = AbandonPendingFiles();
  if (isatty(STDERR_FILENO)) std::fputc('\n', stderr);  // off a progress bar's line
  std::fprintf(stderr, "vsthost: stopped by SIG%s; no partial file is left; %zu file(s) finished before it%s\n",
               sigabbrev_np(Number), Finished.size(), Finished.empty() ? "" : ":");
  for (const std::string& Path : Finished) std::fprintf(stderr, "  %s\n", Path.c_str());
  std::fflush(stderr);
  _exit(128 + Number);
}

void Watch(int Descriptor) {
  unsigned char Byte = kStop;
  while (read(Descriptor, &Byte, 1) < 0 && errno == EINTR) {
  }
  if (Byte != kStop) EndOnSignal(Byte);
}

}  // namespace

TInterruption::TInterruption() {
  int Pipe[2];
  if (pipe2(Pipe, O_CLOEXEC) != 0) throw EHostError(std::string("cannot watch for signals: ") + std::strerror(errno));
  FRead = Pipe[0];
  FWrite = WakeDescriptor = Pipe[1];
  fcntl(FWrite, F_SETFL, O_NONBLOCK);  // a handler never waits
  FWatcher = std::thread(Watch, FRead);
  for (const int Number : kSignals) {
    struct sigaction Previous = {};
    sigaction(Number, nullptr, &Previous);
    if (Previous.sa_handler == SIG_IGN) continue;
    struct sigaction Action = {};
    Action.sa_handler = OnSignal;
    Action.sa_flags = SA_RESTART;
    sigemptyset(&Action.sa_mask);
    sigaction(Number, &Action, nullptr);
    FHandled.push_back({Number, Previous});
  }
}

TInterruption::~TInterruption() {
  for (const THandled& H : FHandled) sigaction(H.Number, &H.Previous, nullptr);
  const unsigned char Byte = kStop;
  while (write(FWrite, &Byte, 1) < 0 && errno == EINTR) {
  }
  FWatcher.join();
  close(FRead);
  close(FWrite);
  WakeDescriptor = -1;
}
