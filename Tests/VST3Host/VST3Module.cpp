#include "VST3Module.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

using namespace Vst3;

std::string TVST3Module::LibraryPath(const std::string& BundlePath) {
  const std::filesystem::path Bundle(BundlePath);
  return (Bundle / "Contents" / "x86_64-linux" / Bundle.stem()).string() + ".so";
}

TVST3Module::TVST3Module(const std::string& BundlePath) {
  const std::string Path = LibraryPath(BundlePath);
  FLibrary = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FLibrary) throw std::runtime_error("cannot load " + Path + ": " + dlerror());
  try {
    auto Entry = reinterpret_cast<TModuleEntryFunc>(dlsym(FLibrary, kModuleEntryName));
    auto GetFactory = reinterpret_cast<TGetPluginFactoryFunc>(dlsym(FLibrary, kGetPluginFactoryName));
    if (!Entry || !dlsym(FLibrary, kModuleExitName) || !GetFactory)
      throw std::runtime_error(Path + " lacks ModuleEntry, ModuleExit or GetPluginFactory");
    if (!Entry(FLibrary)) throw std::runtime_error("ModuleEntry of " + Path + " failed");
    FEntered = true;
    FFactory = GetFactory();
    if (!FFactory) throw std::runtime_error("GetPluginFactory of " + Path + " returned null");
  } catch (...) {
    Unload();
    throw;
  }
}

TVST3Module::~TVST3Module() { Unload(); }

void TVST3Module::Unload() {
  if (FFactory) FFactory->Release();
  if (FEntered) reinterpret_cast<TModuleExitFunc>(dlsym(FLibrary, kModuleExitName))();
  dlclose(FLibrary);
}
