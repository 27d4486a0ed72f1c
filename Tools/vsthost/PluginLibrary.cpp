#include "PluginLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "HostCallback.h"
#include "HostError.h"

namespace {

std::string Hex(TVstInt32 Value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(Value));
  return text;
}

}  // namespace

TPluginLibrary::TPluginLibrary(const std::string& Path) : FPath(Path) {
  if (access(Path.c_str(), R_OK) != 0) throw EHostError("cannot read plug-in " + Path + ": " + std::strerror(errno));
  FHandle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) {
    const char* reason = dlerror();
    throw EHostError("cannot load plug-in " + Path + ": " + (reason ? reason : "unknown reason"));
  }
  for (const char* name : {"VSTPluginMain", "main"}) {
    FEntry = reinterpret_cast<TPluginEntry>(dlsym(FHandle, name));
    if (FEntry) return;
  }
  dlclose(FHandle);
  throw EHostError(Path + " is not a VST 2.4 plug-in: it exports neither VSTPluginMain nor main");
}

TPluginLibrary::~TPluginLibrary() { dlclose(FHandle); }

TVSTEffect& TPluginLibrary::CreateEffect() const {
  TVSTEffect* effect = FEntry(&HostCallback);
  if (!effect) throw EHostError(FPath + ": the plug-in's entry returned no effect");
  if (effect->Magic != kEffectMagic)
    throw EHostError(FPath + " is not a VST 2.4 plug-in: its effect record has the magic " + Hex(effect->Magic));
  if (!effect->Dispatcher) throw EHostError(FPath + ": the effect record has no dispatcher");
  return *effect;
}
