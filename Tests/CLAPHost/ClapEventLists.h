// The event lists of one process or flush call: parameter values the host
// sends at sample offsets, and a copy of every event the plug-in pushes.
#pragma once

#include <cstdint>
#include <vector>

#include "CLAP/ClapInterfaces.h"

class TClapInputEventList {
 public:
  TClapInputEventList();
  TClapInputEventList(const TClapInputEventList&) = delete;
  TClapInputEventList& operator=(const TClapInputEventList&) = delete;

  // Events are delivered in the order they are added, which must be that of their times.
  void AddParamValue(std::uint32_t Time, TClapId ParamId, double Value);

  const TClapInputEvents* Record() const { return &FRecord; }

 private:
  static std::uint32_t CLAP_CALL Size(const TClapInputEvents* List);
  static const TClapEventHeader* CLAP_CALL Get(const TClapInputEvents* List, std::uint32_t Index);

  std::vector<TClapEventParamValue> FEvents;
  TClapInputEvents FRecord;
};

class TClapOutputEventList {
 public:
  TClapOutputEventList();
  TClapOutputEventList(const TClapOutputEventList&) = delete;
  TClapOutputEventList& operator=(const TClapOutputEventList&) = delete;

  const TClapOutputEvents* Record() const { return &FRecord; }

  // The events pushed so far, each a copy of Size bytes.
  std::vector<const TClapEventHeader*> Events() const;

 private:
  static bool CLAP_CALL TryPush(const TClapOutputEvents* List, const TClapEventHeader* Event);

  // Each event in 8-byte units, so that its fields stay aligned.
  std::vector<std::vector<std::uint64_t>> FEvents;
  TClapOutputEvents FRecord;
};
