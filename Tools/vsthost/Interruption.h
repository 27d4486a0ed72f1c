// While it lives, SIGINT, SIGTERM, SIGHUP and SIGXFSZ end the process
// cleanly: every pending file's temporary file is removed, the files finished
// so far are listed on standard error, and the exit status is 128 + the
// signal's number. A signal the process was started with ignored (nohup)
// stays ignored.
//
// The handler only writes the signal's number into a pipe; a thread of its
// own waits on the pipe and does the rest as ordinary code.
#pragma once

#include <csignal>
#include <thread>
#include <vector>

class TInterruption {
 public:
  TInterruption();
  ~TInterruption();
  TInterruption(const TInterruption&) = delete;
  TInterruption& operator=(const TInterruption&) = delete;

 private:
  struct THandled {
    int Number;
    struct sigaction Previous;
  };
  std::vector<THandled> FHandled;
  int FRead = -1, FWrite = -1;
  std::thread FWatcher;
};
