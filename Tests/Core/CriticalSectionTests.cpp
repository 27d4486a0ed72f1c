// The module lock: one holder at a time and, on Linux, a holder that a
// real-time thread waits for runs at that thread's priority.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Core/CriticalSection.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#endif

namespace {

TEST(CriticalSection, AdmitsOneHolderAtATime) {
  TCriticalSection Lock;
  Lock.Enter();
  bool Entered = true;
  std::thread([&] { Entered = Lock.TryEnter(); }).join();
  EXPECT_FALSE(Entered);
  Lock.Leave();
  std::thread([&] {
    Entered = Lock.TryEnter();
    if (Entered) Lock.Leave();
  }).join();
  EXPECT_TRUE(Entered);
}

#if defined(__linux__)

// The priority the kernel schedules a thread of this process at (its stat's
// field 18): 20 + nice for a normal thread, -1 - priority for a real-time one.
int ScheduledPriority(pid_t Thread) {
  std::ifstream Stat("/proc/self/task/" + std::to_string(Thread) + "/stat");
  std::string Line;
  std::getline(Stat, Line);
  std::istringstream Fields(Line.substr(Line.rfind(')') + 2));  // from field 3 on
  std::string Field;
  for (int n = 3; n <= 18; ++n) Fields >> Field;
  return std::stoi(Field);
}

TEST(CriticalSection, AHolderRunsAtThePriorityOfARealTimeThreadWaitingForIt) {
  constexpr int kWaiterPriority = 10;
  TCriticalSection Lock;
  Lock.Enter();
  const pid_t Holder = gettid();
  const int Normal = ScheduledPriority(Holder);
  std::atomic<bool> Refused{false}, Waiting{false};
  std::thread Waiter([&] {
    sched_param Param{};
    Param.sched_priority = kWaiterPriority;
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &Param) != 0) {
      Refused.store(true);
      return;
    }
    Waiting.store(true);
    Lock.Enter();
    Lock.Leave();
  });
  // The waiter reaches the lock soon after it says so; bounded, so that a lock without inheritance fails.
  int Held = Normal;
  const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!Refused.load() && Held == Normal && std::chrono::steady_clock::now() < Until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (Waiting.load()) Held = ScheduledPriority(Holder);
  }
  Lock.Leave();
  Waiter.join();
  if (Refused.load()) GTEST_SKIP() << "this system refuses SCHED_FIFO";
  EXPECT_GE(Normal, 0);
  EXPECT_EQ(Held, -1 - kWaiterPriority);
  EXPECT_EQ(ScheduledPriority(Holder), Normal);
}

// The lock's word holds its holder's thread id: a forked child's thread has
// another than the parent's, and the kernel hands the lock from the child's
// holder to the child's waiter only by the child's.
TEST(CriticalSection, AForkedChildHandsTheLockToItsWaiter) {
  TCriticalSection Lock;
  Lock.Enter();  // the parent's thread id, as its threads know it
  Lock.Leave();
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    Lock.Enter();
    std::atomic<bool> Waiting{false};
    std::thread Waiter([&] {
      Waiting.store(true);
      Lock.Enter();
      Lock.Leave();
    });
    while (!Waiting.load()) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // into the kernel's wait, mostly
    Lock.Leave();
    Waiter.join();
    _exit(0);
  }
  int Status = 0;
  pid_t Ended = 0;
  const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((Ended = waitpid(Child, &Status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < Until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (Ended != Child) {
    kill(Child, SIGKILL);
    waitpid(Child, &Status, 0);
    FAIL() << "the child's waiter never entered";
  }
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
}

#endif

}  // namespace
