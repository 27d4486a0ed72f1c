#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "Core/CriticalSection.h"

// ThreadSanitizer sees the compare-and-swaps, not the kernel's hand-over from a holder to a waiter.
#if defined(__SANITIZE_THREAD__)
#define OMBREL_ANNOTATE_LOCK 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define OMBREL_ANNOTATE_LOCK 1
#endif
#endif
#if defined(OMBREL_ANNOTATE_LOCK)
#include <sanitizer/tsan_interface.h>
#endif

static_assert(sizeof(std::atomic<std::uint32_t>) == 4 && std::atomic<std::uint32_t>::is_always_lock_free,
              "the futex word is a plain 32-bit word");

namespace {

long Futex(std::atomic<std::uint32_t>& Word, int Operation) {
  return syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&Word), Operation | FUTEX_PRIVATE_FLAG, 0, nullptr,
                 nullptr, 0);
}

}  // namespace

TCriticalSection::TCriticalSection() {
  // A forked child's one thread has an id of its own: it asks again.
  static const int Registered = pthread_atfork(nullptr, nullptr, [] { FThread = 0; });
  if (Registered != 0)
    throw std::system_error(Registered, std::generic_category(), "The module lock could not be created");
}

TCriticalSection::~TCriticalSection() = default;

std::uint32_t TCriticalSection::AskThread() {
  FThread = static_cast<std::uint32_t>(gettid());
  return FThread;
}

void TCriticalSection::EnterTaken() {
  // The kernel restarts the wait after a signal; a holder on its way out answers EAGAIN: wait again.
  while (Futex(FWord, FUTEX_LOCK_PI) != 0) {
    if (errno != EINTR && errno != EAGAIN)
      throw std::system_error(errno, std::generic_category(), "The module lock could not be entered");
  }
#if defined(OMBREL_ANNOTATE_LOCK)
  __tsan_acquire(&FWord);
#endif
}

void TCriticalSection::HandOver() {
#if defined(OMBREL_ANNOTATE_LOCK)
  __tsan_release(&FWord);
#endif
  Futex(FWord, FUTEX_UNLOCK_PI);
}
