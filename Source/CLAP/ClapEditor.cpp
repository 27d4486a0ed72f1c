#include "ClapEditor.h"

#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace {

#if defined(_WIN32)
constexpr const char* kWindowApi = kClapWindowApiWin32;
void* NativeParent(const TClapWindow& Window) { return Window.Win32; }
#else
constexpr const char* kWindowApi = kClapWindowApiX11;
void* NativeParent(const TClapWindow& Window) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(Window.X11));
}
#endif

#if defined(__linux__)
int PeriodicTimerFd(std::uint32_t PeriodMs) {
  const int Fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (Fd < 0) return -1;
  const timespec Period = {0, static_cast<long>(PeriodMs) * 1000000L};
  const itimerspec Spec = {Period, Period};
  if (timerfd_settime(Fd, 0, &Spec, nullptr) != 0) {
    close(Fd);
    return -1;
  }
  return Fd;
}
#endif

}  // namespace

TClapEditor::TClapEditor(TClapModule& Module, const TClapHost& Host, const TClapHostTimerSupport* Timers,
                         const TClapHostPosixFdSupport* Fds)
    : FModule(Module), FHost(Host), FTimers(Timers), FFds(Fds) {}

TClapEditor::~TClapEditor() { Destroy(); }

bool TClapEditor::IsApiSupported(const char* Api, bool IsFloating) {
  return !IsFloating && Api && std::strcmp(Api, kWindowApi) == 0;
}

const char* TClapEditor::PreferredApi() { return kWindowApi; }

bool TClapEditor::Create(const char* Api, bool IsFloating) {
  if (FCreated || !IsApiSupported(Api, IsFloating)) return false;
  FCreated = true;
  return true;
}

void TClapEditor::Destroy() {
  StopIdle();
  if (FOpen) FModule.Driver().CloseEditor();
  FOpen = false;
  FCreated = false;
}

bool TClapEditor::GetSize(std::uint32_t& Width, std::uint32_t& Height) const {
  if (!FCreated) return false;
  Width = static_cast<std::uint32_t>(FModule.Driver().EditorWidth());
  Height = static_cast<std::uint32_t>(FModule.Driver().EditorHeight());
  return true;
}

bool TClapEditor::SetSize(std::uint32_t Width, std::uint32_t Height) const {
  std::uint32_t OwnWidth = 0, OwnHeight = 0;
  return GetSize(OwnWidth, OwnHeight) && Width == OwnWidth && Height == OwnHeight;
}

// One parent per editor: a second call is refused.
bool TClapEditor::SetParent(const TClapWindow& Window) {
  if (!FCreated || FOpen || !Window.Api || std::strcmp(Window.Api, kWindowApi) != 0) return false;
  FOpen = FModule.Driver().OpenEditor(NativeParent(Window));
  if (FOpen) StartIdle();
  return FOpen;
}

void TClapEditor::OnTimer(TClapId Timer) {
  if (FOpen && FTimer == Timer) FModule.Driver().IdleEditor();
}

void TClapEditor::OnFd(int Fd) {
#if defined(__linux__)
  if (!FOpen || Fd != FTimerFd) return;
  std::uint64_t Expirations;
  while (read(FTimerFd, &Expirations, sizeof(Expirations)) == sizeof(Expirations)) {
  }
  FModule.Driver().IdleEditor();
#else
  (void)Fd;
#endif
}

void TClapEditor::StartIdle() {
  TClapId Timer = kClapInvalidId;
  if (FTimers && FTimers->RegisterTimer(&FHost, kIdlePeriodMs, &Timer)) {
    FTimer = Timer;
    return;
  }
#if defined(_WIN32)
  FLoopTimer.emplace(FModule.Driver(), kIdlePeriodMs);
#elif defined(__linux__)
  if (!FFds) return;
  FTimerFd = PeriodicTimerFd(kIdlePeriodMs);
  if (FTimerFd >= 0 && !FFds->RegisterFd(&FHost, FTimerFd, cfdRead)) {
    close(FTimerFd);
    FTimerFd = -1;
  }
#endif
}

void TClapEditor::StopIdle() {
  if (FTimer) FTimers->UnregisterTimer(&FHost, *FTimer);
  FTimer.reset();
#if defined(_WIN32)
  FLoopTimer.reset();
#elif defined(__linux__)
  if (FTimerFd < 0) return;
  FFds->UnregisterFd(&FHost, FTimerFd);
  close(FTimerFd);
  FTimerFd = -1;
#endif
}
