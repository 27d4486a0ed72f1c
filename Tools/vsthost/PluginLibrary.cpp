#include "PluginLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Host/HostError.h"
#include "HostCallback.h"

namespace {

std::string Hex(TVstInt32 Value) {
  char Text[16];
  std::snprintf(Text, sizeof Text, "0x%08X", static_cast<unsigned>(Value));
  return Text;
}

}  // namespace

TPluginLibrary::TPluginLibrary(const std::string& Path) : FPath(Path) {
  if (access(Path.c_str(), R_OK) != 0) throw EHostError("cannot read plug-in " + Path + ": " + std::strerror(errno));
  FHandle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) {
    const char* Reason = dlerror();
    throw EHostError("cannot load plug-in " + Path + ": " + (Reason ? Reason : "unknown reason"));
  }
  for (const char* Name : {"VSTPluginMain", "main"}) {
    FEntry = reinterpret_cast<TPluginEntry>(dlsym(FHandle, Name));
    if (FEntry) return;
  }
  dlclose(FHandle);
  throw EHostError(Path + " is not a VST 2.4 plug-in: it exports neither VSTPluginMain nor main");
}

TPluginLibrary::~TPluginLibrary() { dlclose(FHandle); }

TVSTEffect& TPluginLibrary::CreateEffect() const {
  TVSTEffect* Effect = FEntry(&HostCallback);
  if (!Effect) throw EHostError(FPath + ": the plug-in's entry returned no effect");
  if (Effect->Magic != kEffectMagic)
    throw EHostError(FPath + " is not a VST 2.4 plug-in: its effect record has the magic " + Hex(Effect->Magic));
  if (!Effect->Dispatcher) throw EHostError(FPath + ": the effect record has no dispatcher");
  return *Effect;
}
