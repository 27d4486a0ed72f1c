// The host record a test hands to a plug-in, with the host extensions plug-ins
// ask for: the thread check, the parameter services, latency, the editor's,
// and timers or, in their place, file descriptors watched for the plug-in, or
// neither. It records what the plug-in asked for and requested, so a test can
// check it.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "CLAP/ClapInterfaces.h"

class TClapTestHost {
 public:
  // How the host serves a plug-in's periodic work on its main thread, if at all.
  enum class TIdleService { Timers, FileDescriptors, Neither };
  explicit TClapTestHost(TIdleService Idle = TIdleService::Timers);
  TClapTestHost(const TClapTestHost&) = delete;
  TClapTestHost& operator=(const TClapTestHost&) = delete;

  const TClapHost* Record() const { return &FRecord; }

  // Every extension id the plug-in asked for, in order, answered or not.
  const std::vector<std::string>& AskedExtensions() const { return FAskedExtensions; }
  // The flags of each parameter rescan, in order, and the number of flush requests.
  const std::vector<std::uint32_t>& ParamRescans() const { return FParamRescans; }
  int FlushRequests() const { return FFlushRequests; }
  int LatencyChanges() const { return FLatencyChanges; }
  // The timers registered and not unregistered since, with their periods in milliseconds.
  const std::map<TClapId, std::uint32_t>& Timers() const { return FTimers; }
  // The file descriptors registered and not unregistered since, with their flags.
  const std::map<int, std::uint32_t>& Fds() const { return FFds; }

  // The thread that made the host is the main thread; while an audio scope lives, its thread is the audio
  // thread instead, as when a host runs the plug-in's audio calls.
  class TAudioScope {
   public:
    explicit TAudioScope(TClapTestHost& Host);
    ~TAudioScope();
    TAudioScope(const TAudioScope&) = delete;
    TAudioScope& operator=(const TAudioScope&) = delete;

   private:
    TClapTestHost& FHost;
  };

 private:
  static TClapTestHost& Of(const TClapHost* Host);
  static const void* CLAP_CALL GetExtension(const TClapHost* Host, const char* ExtensionId);
  static void CLAP_CALL Request(const TClapHost* Host);
  static bool CLAP_CALL IsMainThread(const TClapHost* Host);
  static bool CLAP_CALL IsAudioThread(const TClapHost* Host);
  static void CLAP_CALL Rescan(const TClapHost* Host, std::uint32_t Flags);
  static void CLAP_CALL Clear(const TClapHost* Host, TClapId ParamId, std::uint32_t Flags);
  static void CLAP_CALL RequestFlush(const TClapHost* Host);
  static void CLAP_CALL LatencyChanged(const TClapHost* Host);
  static bool CLAP_CALL RegisterTimer(const TClapHost* Host, std::uint32_t PeriodMs, TClapId* TimerId);
  static bool CLAP_CALL UnregisterTimer(const TClapHost* Host, TClapId TimerId);
  static bool CLAP_CALL RegisterFd(const TClapHost* Host, int Fd, std::uint32_t Flags);
  static bool CLAP_CALL ModifyFd(const TClapHost* Host, int Fd, std::uint32_t Flags);
  static bool CLAP_CALL UnregisterFd(const TClapHost* Host, int Fd);

  const TIdleService FIdle;
  TClapHost FRecord;
  const std::thread::id FMainThread = std::this_thread::get_id();
  std::atomic<std::thread::id> FAudioThread{};
  std::vector<std::string> FAskedExtensions;
  std::vector<std::uint32_t> FParamRescans;
  int FFlushRequests = 0;
  int FLatencyChanges = 0;
  std::map<TClapId, std::uint32_t> FTimers;
  TClapId FNextTimerId = 1;
  std::map<int, std::uint32_t> FFds;
};
