// CLAP's thread rules for the binding's entries, and the debug aid that
// checks them. Each entry belongs to the host's main thread or to its audio
// thread; params.flush to the audio thread while the plug-in processes and to
// the main thread otherwise. Debug and test builds (OMBREL_CHECK_THREADS)
// report an entry that comes on another thread on standard error, once per
// entry and instance, and run it all the same; release builds check nothing.
// The host's thread-check service tells the threads apart; a host without it
// has its main thread taken as the one that initialised the plug-in, and its
// audio thread left unchecked.
#pragma once

#include <bitset>
#include <mutex>
#include <thread>

#include "CLAP/ClapInterfaces.h"

enum class TClapThread { Main, Audio, AudioWhileProcessing };

// clang-format off
#define OMBREL_CLAP_ENTRIES(X)                                                             \
  X(PluginInit, "plugin.init", Main)              X(PluginDestroy, "plugin.destroy", Main) \
  X(PluginActivate, "plugin.activate", Main)      X(PluginDeactivate, "plugin.deactivate", Main) \
  X(PluginStartProcessing, "plugin.start_processing", Audio)                               \
  X(PluginStopProcessing, "plugin.stop_processing", Audio)                                 \
  X(PluginReset, "plugin.reset", Audio)           X(PluginProcess, "plugin.process", Audio) \
  X(PluginOnMainThread, "plugin.on_main_thread", Main)                                     \
  X(AudioPortsCount, "audio_ports.count", Main)   X(AudioPortsGet, "audio_ports.get", Main) \
  X(ParamsCount, "params.count", Main)            X(ParamsGetInfo, "params.get_info", Main) \
  X(ParamsGetValue, "params.get_value", Main)     X(ParamsValueToText, "params.value_to_text", Main) \
  X(ParamsTextToValue, "params.text_to_value", Main)                                       \
  X(ParamsFlush, "params.flush", AudioWhileProcessing)                                     \
  X(StateSave, "state.save", Main)                X(StateLoad, "state.load", Main)         \
  X(GuiIsApiSupported, "gui.is_api_supported", Main)                                       \
  X(GuiGetPreferredApi, "gui.get_preferred_api", Main)                                     \
  X(GuiCreate, "gui.create", Main)                X(GuiDestroy, "gui.destroy", Main)       \
  X(GuiSetScale, "gui.set_scale", Main)           X(GuiGetSize, "gui.get_size", Main)      \
  X(GuiCanResize, "gui.can_resize", Main)         X(GuiGetResizeHints, "gui.get_resize_hints", Main) \
  X(GuiAdjustSize, "gui.adjust_size", Main)       X(GuiSetSize, "gui.set_size", Main)      \
  X(GuiSetParent, "gui.set_parent", Main)         X(GuiSetTransient, "gui.set_transient", Main) \
  X(GuiSuggestTitle, "gui.suggest_title", Main)   X(GuiShow, "gui.show", Main)             \
  X(GuiHide, "gui.hide", Main)                    X(LatencyGet, "latency.get", Main)       \
  X(TimerOnTimer, "timer_support.on_timer", Main) X(PosixFdOnFd, "posix_fd_support.on_fd", Main)
// clang-format on

enum class TClapEntry {
#define OMBREL_CLAP_ENTRY_ID(Id, Name, Thread) Id,
  OMBREL_CLAP_ENTRIES(OMBREL_CLAP_ENTRY_ID)
#undef OMBREL_CLAP_ENTRY_ID
      Count
};

class TClapThreadCheck {
 public:
  // On the main thread, in the plug-in's init: the host's service, or null.
  void Initialised(const TClapHostThreadCheck* HostCheck);
  // Reports Entry when it came on another thread than its rule names.
  void Check(const TClapHost& Host, TClapEntry Entry, bool Processing);

 private:
  bool OnItsThread(const TClapHost& Host, TClapThread Thread, bool Processing) const;

  const TClapHostThreadCheck* FHostCheck = nullptr;
  std::thread::id FMainThread;
  std::mutex FMutex;
  std::bitset<static_cast<std::size_t>(TClapEntry::Count)> FReported;
};
