#include "Host/EffectLibrary.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Host/HostError.h"
#include "Host/SharedLibrary.h"

namespace {

std::string Hex(TVstInt32 Value) {
  char Text[16];
  std::snprintf(Text, sizeof Text, "0x%08X", static_cast<unsigned>(Value));
  return Text;
}

// A missing or unreadable file gets the system's reason before the loader sees it.
void CheckReadable(const std::string& Path) {
  std::FILE* File = std::fopen(Path.c_str(), "rb");
  if (!File) throw EHostError("cannot read plug-in " + Path + ": " + std::strerror(errno));
  std::fclose(File);
}

}  // namespace

TEffectLibrary::TEffectLibrary(const std::string& Path) : FPath(Path) {
  CheckReadable(Path);
  std::string Reason;
  FHandle = OpenSharedLibrary(Path, Reason);
  if (!FHandle) throw EHostError("cannot load plug-in " + Path + ": " + Reason);
  for (const char* Name : {"VSTPluginMain", "main"}) {
    FEntry = Export(Name);
    if (FEntry) return;
  }
  CloseSharedLibrary(FHandle);
  throw EHostError(Path + " is not a VST 2.4 plug-in: it exports neither VSTPluginMain nor main");
}

TEffectLibrary::~TEffectLibrary() {
  if (FHandle) CloseSharedLibrary(FHandle);
}

TPluginEntry TEffectLibrary::Export(const char* Name) const {
  return reinterpret_cast<TPluginEntry>(SharedLibrarySymbol(FHandle, Name));
}

TEffectProxy TEffectLibrary::CreateEffect(TAudioMasterCallback Host) const {
  TVSTEffect* Effect = FEntry(Host);
  if (!Effect) throw EHostError(FPath + ": the plug-in's entry returned no effect");
  if (Effect->Magic != kEffectMagic)
    throw EHostError(FPath + " is not a VST 2.4 plug-in: its effect record has the magic " + Hex(Effect->Magic));
  if (!Effect->Dispatcher) throw EHostError(FPath + ": the effect record has no dispatcher");
  return TEffectProxy(Effect);
}

bool TEffectLibrary::Unload() {
  if (!FHandle) return false;
  const bool Closed = CloseSharedLibrary(FHandle);
  FHandle = nullptr;
  FEntry = nullptr;
  return Closed;
}

bool TEffectLibrary::IsLoaded(const std::string& Path) { return IsSharedLibraryLoaded(Path); }
