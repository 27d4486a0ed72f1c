// A plug-in library loaded as a host loads it: the file mapped into the
// process, then the effect records its exported entry creates.
#pragma once

#include <string>

#include "Host/EffectProxy.h"
#include "VST/VSTEffect.h"

using TPluginEntry = TVSTEffect*(VST_CALL*)(TAudioMasterCallback);

class TEffectLibrary {
 public:
  // Throws EHostError when the file is missing, cannot be loaded, or exports
  // neither VSTPluginMain nor main.
  explicit TEffectLibrary(const std::string& Path);
  // Unloads the library unless Unload did.
  ~TEffectLibrary();
  TEffectLibrary(const TEffectLibrary&) = delete;
  TEffectLibrary& operator=(const TEffectLibrary&) = delete;

  const std::string& Path() const { return FPath; }
  // The entry a host calls: VSTPluginMain, or main where that is missing.
  TPluginEntry Entry() const { return FEntry; }
  // The library's export Name as an entry; null when it has none.
  TPluginEntry Export(const char* Name) const;

  // Calls the entry with the host callback and checks the record it returns:
  // throws EHostError for none, one without the magic or without a dispatcher.
  TEffectProxy CreateEffect(TAudioMasterCallback Host) const;

  // Gives the library back to the system, which may then unmap it; false when
  // the system reports a failure. Its entries and records are gone with it.
  bool Unload();
  // Whether the library at Path is still mapped into the process.
  static bool IsLoaded(const std::string& Path);

 private:
  std::string FPath;
  void* FHandle = nullptr;
  TPluginEntry FEntry = nullptr;
};
