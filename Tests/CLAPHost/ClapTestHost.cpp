#include "ClapTestHost.h"

#include <cstring>

TClapTestHost::TClapTestHost(TIdleService Idle)
    : FIdle(Idle), FRecord{kClapVersion, this,   "Ombrel CLAP test host", "Ombrel", "", "1.0", GetExtension, Request,
                           Request,      Request} {}

TClapTestHost::TAudioScope::TAudioScope(TClapTestHost& Host) : FHost(Host) {
  FHost.FAudioThread = std::this_thread::get_id();
}

TClapTestHost::TAudioScope::~TAudioScope() { FHost.FAudioThread = std::thread::id(); }

TClapTestHost& TClapTestHost::Of(const TClapHost* Host) { return *static_cast<TClapTestHost*>(Host->HostData); }

const void* TClapTestHost::GetExtension(const TClapHost* Host, const char* ExtensionId) {
  static const TClapHostThreadCheck ThreadCheck = {IsMainThread, IsAudioThread};
  static const TClapHostParams Params = {Rescan, Clear, RequestFlush};
  static const TClapHostLatency Latency = {LatencyChanged};
  // An embedded editor's host window keeps its size and stays shown.
  static const TClapHostGui Gui = {
      [](const TClapHost*) {}, [](const TClapHost*, std::uint32_t, std::uint32_t) { return false; },
      [](const TClapHost*) { return false; }, [](const TClapHost*) { return false; }, [](const TClapHost*, bool) {}};
  static const TClapHostTimerSupport TimerSupport = {RegisterTimer, UnregisterTimer};
  static const TClapHostPosixFdSupport FdSupport = {RegisterFd, ModifyFd, UnregisterFd};
  TClapTestHost& Self = Of(Host);
  Self.FAskedExtensions.emplace_back(ExtensionId);
  if (std::strcmp(ExtensionId, kClapExtThreadCheck) == 0) return &ThreadCheck;
  if (std::strcmp(ExtensionId, kClapExtParams) == 0) return &Params;
  if (std::strcmp(ExtensionId, kClapExtLatency) == 0) return &Latency;
  if (std::strcmp(ExtensionId, kClapExtGui) == 0) return &Gui;
  if (std::strcmp(ExtensionId, kClapExtTimerSupport) == 0)
    return Self.FIdle == TIdleService::Timers ? &TimerSupport : nullptr;
  if (std::strcmp(ExtensionId, kClapExtPosixFdSupport) == 0)
    return Self.FIdle == TIdleService::FileDescriptors ? &FdSupport : nullptr;
  return nullptr;
}

// Restart, process and callback requests: a test drives every call itself.
void TClapTestHost::Request(const TClapHost*) {}

bool TClapTestHost::IsMainThread(const TClapHost* Host) {
  return std::this_thread::get_id() == Of(Host).FMainThread && !IsAudioThread(Host);
}

bool TClapTestHost::IsAudioThread(const TClapHost* Host) {
  return std::this_thread::get_id() == Of(Host).FAudioThread.load();
}

void TClapTestHost::Rescan(const TClapHost* Host, std::uint32_t Flags) { Of(Host).FParamRescans.push_back(Flags); }

void TClapTestHost::Clear(const TClapHost*, TClapId, std::uint32_t) {}

void TClapTestHost::RequestFlush(const TClapHost* Host) { ++Of(Host).FFlushRequests; }

void TClapTestHost::LatencyChanged(const TClapHost* Host) { ++Of(Host).FLatencyChanges; }

bool TClapTestHost::RegisterTimer(const TClapHost* Host, std::uint32_t PeriodMs, TClapId* TimerId) {
  TClapTestHost& Self = Of(Host);
  *TimerId = Self.FNextTimerId++;
  Self.FTimers[*TimerId] = PeriodMs;
  return true;
}

bool TClapTestHost::UnregisterTimer(const TClapHost* Host, TClapId TimerId) {
  return Of(Host).FTimers.erase(TimerId) == 1;
}

bool TClapTestHost::RegisterFd(const TClapHost* Host, int Fd, std::uint32_t Flags) {
  return Of(Host).FFds.emplace(Fd, Flags).second;
}

bool TClapTestHost::ModifyFd(const TClapHost* Host, int Fd, std::uint32_t Flags) {
  const auto Found = Of(Host).FFds.find(Fd);
  if (Found == Of(Host).FFds.end()) return false;
  Found->second = Flags;
  return true;
}

bool TClapTestHost::UnregisterFd(const TClapHost* Host, int Fd) { return Of(Host).FFds.erase(Fd) == 1; }
