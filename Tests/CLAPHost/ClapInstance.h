// One plug-in instance driven as a host drives it: created by the library's
// factory with our host, initialised, its extensions looked up; activated for
// a sample rate and a largest block and started; fed blocks with events at
// sample offsets; its state saved and loaded; torn down in the format's order
// (stop processing, deactivate, destroy) when it goes.
#pragma once

#include <cstdint>
#include <vector>

#include "CLAP/ClapInterfaces.h"
#include "ClapEventLists.h"
#include "ClapLibrary.h"
#include "ClapTestHost.h"

class TClapInstance {
 public:
  // Throws std::runtime_error when the factory makes no instance or its init fails.
  TClapInstance(const TClapLibrary& Library, TClapTestHost& Host, const char* PluginId);
  ~TClapInstance();
  TClapInstance(const TClapInstance&) = delete;
  TClapInstance& operator=(const TClapInstance&) = delete;

  const TClapPlugin& Plugin() const { return *FPlugin; }

  // The plug-in's extension record of type T, or null.
  template <class T>
  const T* Extension(const char* Id) const {
    return static_cast<const T*>(FPlugin->GetExtension(FPlugin, Id));
  }

  std::vector<TClapParamInfo> Params() const;
  double ParamValue(TClapId ParamId) const;
  std::vector<TClapAudioPortInfo> AudioPorts(bool IsInput) const;

  // Activates for blocks of 1 ... MaxFrames and starts processing; throws when the plug-in refuses.
  void Activate(double SampleRate, std::uint32_t MaxFrames);

  // Channels of one port: one vector of samples per channel.
  template <class T>
  using TChannels = std::vector<std::vector<T>>;

  // One block in 32-bit (float) or 64-bit (double) samples: Input feeds the main input port, the other input
  // ports get silence; Output receives the main output port. The frame count is Input's.
  template <class T>
  TClapProcessStatus Process(const TChannels<T>& Input, TChannels<T>& Output, const TClapInputEventList& Events,
                             TClapOutputEventList& OutEvents);

  // The state as the plug-in saves it, and loading it back; both move MaxChunk bytes per stream call at most.
  bool SaveState(std::vector<std::uint8_t>& Bytes, std::size_t MaxChunk) const;
  bool LoadState(const std::vector<std::uint8_t>& Bytes, std::size_t MaxChunk) const;

 private:
  TClapTestHost& FHost;
  const TClapPlugin* FPlugin;
  bool FActive = false;
  bool FProcessing = false;
  std::int64_t FSteadyTime = 0;
};
