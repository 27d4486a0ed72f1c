// A plug-in library loaded as a host loads it: dlopen, then the exported entry.
#pragma once

#include <string>

#include "VST/VSTEffect.h"

using TPluginEntry = TVSTEffect*(VST_CALL*)(TAudioMasterCallback);

class TPluginLibrary {
 public:
  // Throws EHostError when the file is missing, cannot be loaded, or exports
  // neither VSTPluginMain nor main.
  explicit TPluginLibrary(const std::string& Path);
  ~TPluginLibrary();
  TPluginLibrary(const TPluginLibrary&) = delete;
  TPluginLibrary& operator=(const TPluginLibrary&) = delete;

  const std::string& Path() const { return FPath; }

  // Calls the entry with the host callback and checks the record it returns.
  TVSTEffect& CreateEffect() const;

 private:
  std::string FPath;
  void* FHandle = nullptr;
  TPluginEntry FEntry = nullptr;
};
