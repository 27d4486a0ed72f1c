// The plug-in's editor behind CLAP's GUI extension: embedded only (X11 on
// Linux, Win32 on Windows), of the form's fixed size, never taking the
// keyboard (the form selects no key events and takes no focus). gui.create
// only accepts; gui.set_parent opens the editor in the host's window, as
// effEditOpen does, and starts its idle: a host timer (timer support), or on
// a host without timers, on Linux a periodic timer file descriptor the host
// watches (posix fd support), on Windows a timer of the main thread's message
// loop. gui.destroy stops the idle and closes the editor.
#pragma once

#include <cstdint>
#include <optional>

#include "CLAP/ClapInterfaces.h"
#include "ClapModule.h"

#if defined(_WIN32)
#include "VST/EditorIdleTimer.h"
#endif

class TClapEditor {
 public:
  // The host's services, asked for in the plug-in's init; any may be null.
  TClapEditor(TClapModule& Module, const TClapHost& Host, const TClapHostTimerSupport* Timers,
              const TClapHostPosixFdSupport* Fds);
  ~TClapEditor();
  TClapEditor(const TClapEditor&) = delete;
  TClapEditor& operator=(const TClapEditor&) = delete;

  static bool IsApiSupported(const char* Api, bool IsFloating);
  static const char* PreferredApi();

  bool Create(const char* Api, bool IsFloating);
  void Destroy();
  bool GetSize(std::uint32_t& Width, std::uint32_t& Height) const;
  // Only its own size fits the editor.
  bool SetSize(std::uint32_t Width, std::uint32_t Height) const;
  bool SetParent(const TClapWindow& Window);
  void OnTimer(TClapId Timer);
  void OnFd(int Fd);

 private:
  // Half the meter's 30 ms, so that no meter tick waits for a second host tick.
  static constexpr std::uint32_t kIdlePeriodMs = 15;
  void StartIdle();
  void StopIdle();

  TClapModule& FModule;
  const TClapHost& FHost;
  const TClapHostTimerSupport* FTimers;
  const TClapHostPosixFdSupport* FFds;
  bool FCreated = false;
  bool FOpen = false;
  std::optional<TClapId> FTimer;
  int FTimerFd = -1;
#if defined(_WIN32)
  std::optional<TEditorIdleTimer> FLoopTimer;
#endif
};
