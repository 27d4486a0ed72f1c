// The lock of an instance: entered and left around state the audio thread shares.
#pragma once

#include <mutex>

class TCriticalSection {
 public:
  void Enter() { FMutex.lock(); }
  void Leave() { FMutex.unlock(); }
  bool TryEnter() { return FMutex.try_lock(); }

  // Lockable, so std::lock_guard and std::scoped_lock take it.
  void lock() { Enter(); }
  void unlock() { Leave(); }

 private:
  std::mutex FMutex;
};
