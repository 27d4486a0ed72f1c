// How long the audio thread waits on the module lock while the user-interface
// thread works: a real-time (SCHED_FIFO) audio thread processes 256-frame
// blocks at 44.1 kHz in real time through the built plug-in library, while a
// user-interface thread idles the open editor (in a private Xvfb when there
// is no display), writes a parameter every millisecond and all of them every
// tenth of a second (a preset the user picks). The module lock is a
// priority-inheriting futex that calls the kernel only to wait for it and to
// hand it to a waiter: the audio thread's waits are timed here, in the host,
// by interposing the C library's syscall, through which the library makes
// those calls.
//
// Reports the blocks, those that found the lock taken, the median and worst
// wait of those, the blocks that took longer than their own duration (the
// budget), and the audio thread's unlocks that had to wake a waiting thread.
//
// With --cpu N the audio thread, the user-interface thread and a busy thread
// of normal priority share core N, as on a loaded machine: the busy thread
// preempts the user-interface thread, now and then while it holds the lock.
//
//   lock_wait_bench [PLUGIN] [--seconds N] [--cpu N]   (default: the library of this build, 5 s, no pinning)
#include <dlfcn.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Host/LoadedEffect.h"
#include "XvfbServer.h"

// Xlib's headers come last: their macros (None, Bool, Status) would clash with the others.
#include <X11/Xlib.h>

namespace {

constexpr int kBlockFrames = 256;
constexpr double kSampleRate = 44100;
constexpr int kAudioPriority = 80;
// "On/Off" swaps the process events instead of taking the lock: the writes leave it on.
constexpr int kFirstLockedParameter = 1, kParameterCount = 12;

using TClock = std::chrono::steady_clock;
using TSyscall = long (*)(long, ...);

// What the audio thread's lock calls saw during the current block.
struct TLockRecord {
  bool Counting = false;
  bool FoundTaken = false;
  TClock::duration Wait{};
  int WakingUnlocks = 0;
};
thread_local TLockRecord AudioLock;

}  // namespace

// The interposer: the library's calls reach it first (the program exports it; the build hides symbols by
// default). A futex call of the audio thread's that waits for the lock is timed; one that hands it over counted.
extern "C" __attribute__((visibility("default"))) long syscall(long Number, ...) noexcept {
  static const auto Real = reinterpret_cast<TSyscall>(dlsym(RTLD_NEXT, "syscall"));
  long a[6];
  va_list Arguments;
  va_start(Arguments, Number);
  for (long& x : a) x = va_arg(Arguments, long);
  va_end(Arguments);
  const int Operation = Number == SYS_futex ? static_cast<int>(a[1]) & FUTEX_CMD_MASK : -1;
  TLockRecord& r = AudioLock;
  if (r.Counting && Operation == FUTEX_UNLOCK_PI) ++r.WakingUnlocks;
  if (!r.Counting || Operation != FUTEX_LOCK_PI) return Real(Number, a[0], a[1], a[2], a[3], a[4], a[5]);
  r.FoundTaken = true;
  const TClock::time_point Start = TClock::now();
  const long Result = Real(Number, a[0], a[1], a[2], a[3], a[4], a[5]);
  r.Wait += TClock::now() - Start;
  return Result;
}

namespace {

TVstIntPtr VST_CALL Host(TVSTEffect*, TVstInt32 Opcode, TVstInt32, TVstIntPtr, void*, float) {
  return Opcode == amVersion ? 2400 : 0;
}

struct TBlockRecord {
  bool FoundTaken;
  double Wait_us, Duration_us;
  int WakingUnlocks;
};

double Microseconds(TClock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The audio thread: one block per block duration, on absolute deadlines.
class TAudioThread {
 public:
  TAudioThread(const TEffectProxy& Effect, double Seconds)
      : FEffect(Effect), FRecords(static_cast<size_t>(Seconds * kSampleRate / kBlockFrames) + 1) {}

  // Answers the priority it runs at: the real-time one, or 0 when the system refused it.
  int Run() {
    sched_param Param{};
    Param.sched_priority = kAudioPriority;
    const int Priority = pthread_setschedparam(pthread_self(), SCHED_FIFO, &Param) == 0 ? kAudioPriority : 0;
    std::vector<float> Data[4];
    for (auto& Channel : Data) Channel.resize(kBlockFrames);
    float* In[2] = {Data[0].data(), Data[1].data()};
    float* Out[2] = {Data[2].data(), Data[3].data()};
    std::minstd_rand Random(1);
    std::uniform_real_distribution<float> Noise(-0.5f, 0.5f);
    const auto Period =
        std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(kBlockFrames / kSampleRate));
    TClock::time_point Deadline = TClock::now();
    for (TBlockRecord& Record : FRecords) {
      for (int c = 0; c < 2; ++c)
        for (float& x : Data[c]) x = Noise(Random);
      AudioLock = {};
      AudioLock.Counting = true;
      const TClock::time_point Start = TClock::now();
      FEffect.Process(In, Out, kBlockFrames);
      const TClock::time_point End = TClock::now();
      AudioLock.Counting = false;
      Record = {AudioLock.FoundTaken, Microseconds(AudioLock.Wait), Microseconds(End - Start), AudioLock.WakingUnlocks};
      Deadline += Period;
      SleepUntil(Deadline);
    }
    return Priority;
  }
  const std::vector<TBlockRecord>& Records() const { return FRecords; }

 private:
  static void SleepUntil(TClock::time_point Deadline) {
    const auto Ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Deadline.time_since_epoch()).count();
    const timespec At{static_cast<time_t>(Ns / 1000000000), static_cast<long>(Ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &At, nullptr) != 0) {
    }
  }

  TEffectProxy FEffect;
  std::vector<TBlockRecord> FRecords;
};

// The user-interface thread: the editor open in a window of ours, a parameter
// written every millisecond, every one every hundredth and the editor idled every fifth.
struct TUserInterfaceCounts {
  long Writes = 0, Idles = 0;
};

TUserInterfaceCounts UserInterface(const TEffectProxy& Effect, Display* X, const std::atomic<bool>& Stop) {
  const Window Parent = XCreateSimpleWindow(X, DefaultRootWindow(X), 0, 0, 360, 330, 0, 0, 0);
  XMapWindow(X, Parent);
  XSync(X, False);
  TUserInterfaceCounts Counts;
  if (Effect.EditOpen(reinterpret_cast<void*>(Parent)) != 1) std::fprintf(stderr, "the editor did not open\n");
  std::minstd_rand Random(2);
  std::uniform_int_distribution<int> Index(kFirstLockedParameter, kParameterCount - 1);
  std::uniform_real_distribution<float> Value(0, 1);
  for (long Tick = 1; !Stop.load(); ++Tick) {
    if (Tick % 100 == 0) {
      for (int i = kFirstLockedParameter; i < kParameterCount; ++i, ++Counts.Writes)
        Effect.SetParameter(i, Value(Random));
    }
    Effect.SetParameter(Index(Random), Value(Random));
    ++Counts.Writes;
    if (Tick % 5 == 0) {
      XSync(X, False);
      Effect.EditIdle();
      ++Counts.Idles;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Effect.EditClose();
  XDestroyWindow(X, Parent);
  return Counts;
}

// Pins the calling thread to Cpu (none for -1).
void PinTo(int Cpu) {
  if (Cpu < 0) return;
  cpu_set_t Set;
  CPU_ZERO(&Set);
  CPU_SET(Cpu, &Set);
  if (pthread_setaffinity_np(pthread_self(), sizeof Set, &Set) != 0)
    std::fprintf(stderr, "lock_wait_bench: could not pin a thread to core %d\n", Cpu);
}

// Work of normal priority that competes with the user-interface thread for its core.
void Busy(const std::atomic<bool>& Stop) {
  volatile unsigned long Spins = 0;
  while (!Stop.load(std::memory_order_relaxed)) Spins = Spins + 1;
}

double Percentile(std::vector<double> Values, double p) {
  if (Values.empty()) return 0;
  const auto n = static_cast<size_t>(p * static_cast<double>(Values.size() - 1));
  std::nth_element(Values.begin(), Values.begin() + static_cast<long>(n), Values.end());
  return Values[n];
}

void Report(const std::vector<TBlockRecord>& Records, int Priority, double Seconds, int Cpu,
            const TUserInterfaceCounts& Ui) {
  const double Budget_us = kBlockFrames / kSampleRate * 1e6;
  std::vector<double> Waits;
  long OverBudget = 0, WakingUnlocks = 0;
  double Longest_us = 0;
  for (const TBlockRecord& r : Records) {
    if (r.FoundTaken) Waits.push_back(r.Wait_us);
    OverBudget += r.Duration_us > Budget_us;
    WakingUnlocks += r.WakingUnlocks;
    Longest_us = std::max(Longest_us, r.Duration_us);
  }
  const auto Blocks = static_cast<double>(Records.size());
  std::printf("lock_wait_bench: %.1f s, blocks of %d frames at %.0f Hz (budget %.1f us), audio thread %s\n", Seconds,
              kBlockFrames, kSampleRate, Budget_us,
              Priority ? ("SCHED_FIFO " + std::to_string(Priority)).c_str() : "at normal priority");
  std::printf("user-interface thread: %ld parameter writes, %ld editor idles%s\n", Ui.Writes, Ui.Idles,
              Cpu >= 0 ? (", all on core " + std::to_string(Cpu) + " with a busy thread").c_str() : "");
  std::printf("%-44s %zu\n", "blocks", Records.size());
  std::printf("%-44s %zu (%.1f%%)\n", "blocks that found the lock taken", Waits.size(), 100 * Waits.size() / Blocks);
  std::printf("%-44s %.2f us\n", "wait of those, median", Percentile(Waits, 0.5));
  std::printf("%-44s %.2f us\n", "wait of those, worst", Percentile(Waits, 1.0));
  std::printf("%-44s %ld\n", "blocks over budget", OverBudget);
  std::printf("%-44s %.1f us\n", "longest block", Longest_us);
  std::printf("%-44s %ld\n", "audio-thread unlocks that woke a waiter", WakingUnlocks);
}

struct TArguments {
  std::string Plugin = OMBREL_PLUGIN_PATH;
  double Seconds = 5;
  int Cpu = -1;  // none
};

TArguments ParseArguments(int argc, char** argv) {
  TArguments Arguments;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
      Arguments.Seconds = std::max(0.1, std::atof(argv[++i]));
    else if (std::strcmp(argv[i], "--cpu") == 0 && i + 1 < argc)
      Arguments.Cpu = std::atoi(argv[++i]);
    else
      Arguments.Plugin = argv[i];
  }
  return Arguments;
}

}  // namespace

int main(int argc, char** argv) {
  const TArguments Arguments = ParseArguments(argc, argv);
  const double Seconds = Arguments.Seconds;
  // Our own X server unless there is a display to use.
  TXvfbServer* Server = nullptr;
  if (!std::getenv("DISPLAY")) {
    Server = new TXvfbServer;
    if (!Server->DisplayName().empty()) setenv("DISPLAY", Server->DisplayName().c_str(), 1);
  }
  Display* X = XOpenDisplay(nullptr);
  if (!X) {
    std::fprintf(stderr, "lock_wait_bench: no X display (and Xvfb did not start)\n");
    delete Server;
    return 1;
  }
  int Priority = 0;
  TUserInterfaceCounts Ui;
  std::vector<TBlockRecord> Records;
  {
    TLoadedEffect Effect(Arguments.Plugin, &Host);
    Effect.SetSampleRate(static_cast<float>(kSampleRate));
    Effect.SetBlockSize(kBlockFrames);
    Effect.Resume();
    TAudioThread Audio(Effect, Seconds);
    std::atomic<bool> Stop{false};
    std::thread UiThread([&] {
      PinTo(Arguments.Cpu);
      Ui = UserInterface(Effect, X, Stop);
    });
    std::thread BusyThread;
    if (Arguments.Cpu >= 0)
      BusyThread = std::thread([&] {
        PinTo(Arguments.Cpu);
        Busy(Stop);
      });
    std::thread AudioThread([&] {
      PinTo(Arguments.Cpu);
      Priority = Audio.Run();
    });
    AudioThread.join();
    Stop.store(true);
    UiThread.join();
    if (BusyThread.joinable()) BusyThread.join();
    Records = Audio.Records();
  }
  if (!Priority)
    std::fprintf(stderr, "lock_wait_bench: SCHED_FIFO was refused; the audio thread ran at normal priority\n");
  Report(Records, Priority, Seconds, Arguments.Cpu, Ui);
  XCloseDisplay(X);
  delete Server;
  return 0;
}
