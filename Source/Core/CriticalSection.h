// The lock of an instance: entered and left around state the audio thread shares.
// On Linux it is a priority-inheriting futex: a thread that holds it while the
// real-time audio thread waits runs at the audio thread's priority until it
// leaves, so that no thread of middling priority can keep the audio waiting.
// Its word holds the holder's thread id, and the kernel's waiters bit while a
// thread waits. Entering a free lock and leaving one nobody waits for are one
// compare-and-swap each, inline; only a thread that finds the lock taken, and
// a holder that must hand it to a waiter, call the kernel.
// Windows offers no such protocol for a lock of a process: a plain mutex there.
#pragma once

#if defined(_WIN32)
#include <mutex>
#else
#include <atomic>
#include <cstdint>
#endif

class TCriticalSection {
 public:
  TCriticalSection();
  ~TCriticalSection();
  TCriticalSection(const TCriticalSection&) = delete;
  TCriticalSection& operator=(const TCriticalSection&) = delete;

#if defined(_WIN32)
  void Enter();
  void Leave();
  bool TryEnter();
#else
  void Enter() {
    if (!TryEnter()) EnterTaken();
  }
  void Leave() {
    std::uint32_t Held = FWord.load(std::memory_order_relaxed);
    if ((Held & kWaiters) == 0 && FWord.compare_exchange_strong(Held, 0, std::memory_order_release)) return;
    HandOver();
  }
  bool TryEnter() {
    std::uint32_t Free = 0;
    return FWord.compare_exchange_strong(Free, CallingThread(), std::memory_order_acquire);
  }
#endif

  // Lockable, so std::lock_guard and std::scoped_lock take it.
  void lock() { Enter(); }
  void unlock() { Leave(); }

 private:
#if defined(_WIN32)
  std::mutex FMutex;
#else
  static constexpr std::uint32_t kWaiters = 0x80000000u;  // the kernel's FUTEX_WAITERS
  // The calling thread's id, asked of the kernel once per thread.
  static std::uint32_t CallingThread() { return FThread != 0 ? FThread : AskThread(); }
  static std::uint32_t AskThread();
  // Waits in the kernel until the lock is the calling thread's.
  void EnterTaken();
  // Leaves through the kernel, which gives the lock to the waiter of highest priority.
  void HandOver();

  static inline thread_local std::uint32_t FThread = 0;
  std::atomic<std::uint32_t> FWord{0};
#endif
};
