// The lock of an instance: entered and left around state the audio thread shares.
// On Linux it is a priority-inheriting mutex: a thread that holds it while the
// real-time audio thread waits runs at the audio thread's priority until it
// leaves, so that no thread of middling priority can keep the audio waiting.
// Windows offers no such protocol for a lock of a process: a plain mutex there.
#pragma once

#if defined(_WIN32)
#include <mutex>
#else
#include <pthread.h>
#endif

class TCriticalSection {
 public:
  TCriticalSection();
  ~TCriticalSection();
  TCriticalSection(const TCriticalSection&) = delete;
  TCriticalSection& operator=(const TCriticalSection&) = delete;

  void Enter();
  void Leave();
  bool TryEnter();

  // Lockable, so std::lock_guard and std::scoped_lock take it.
  void lock() { Enter(); }
  void unlock() { Leave(); }

 private:
#if defined(_WIN32)
  std::mutex FMutex;
#else
  pthread_mutex_t FMutex;
#endif
};
