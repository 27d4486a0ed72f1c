// A CLAP library loaded as a host loads it: the system's loader (dlopen on
// Linux, LoadLibrary on Windows), the exported entry record, its init and the
// plug-in factory; deinit and the library closed when it goes.
#pragma once

#include <string>

#include "CLAP/ClapInterfaces.h"

class TClapLibrary {
 public:
  // Throws std::runtime_error naming the step that failed.
  explicit TClapLibrary(const std::string& Path);
  ~TClapLibrary();
  TClapLibrary(const TClapLibrary&) = delete;
  TClapLibrary& operator=(const TClapLibrary&) = delete;

  const TClapPluginEntry& Entry() const { return *FEntry; }
  const TClapPluginFactory& Factory() const { return *FFactory; }

 private:
  void* FHandle = nullptr;
  const TClapPluginEntry* FEntry = nullptr;
  const TClapPluginFactory* FFactory = nullptr;
};
