#include "VST3Module.h"

#include <filesystem>
#include <stdexcept>

#include "Host/SharedLibrary.h"

using namespace Vst3;

namespace {

#if defined(_WIN32)
constexpr const char* kMachineFolder = "x86_64-win";
constexpr const char* kLibrarySuffix = ".vst3";
constexpr const char* kEntryName = kInitDllName;
constexpr const char* kExitName = kExitDllName;
#else
constexpr const char* kMachineFolder = "x86_64-linux";
constexpr const char* kLibrarySuffix = ".so";
constexpr const char* kEntryName = kModuleEntryName;
constexpr const char* kExitName = kModuleExitName;
#endif

}  // namespace

std::string TVST3Module::LibraryPath(const std::string& BundlePath) {
  const std::filesystem::path Bundle(BundlePath);
  return (Bundle / "Contents" / kMachineFolder / Bundle.stem()).string() + kLibrarySuffix;
}

TVST3Module::TVST3Module(const std::string& BundlePath) {
  const std::string Path = LibraryPath(BundlePath);
  std::string Reason;
  FLibrary = OpenSharedLibrary(Path, Reason);
  if (!FLibrary) throw std::runtime_error("cannot load " + Path + ": " + Reason);
  try {
    void* Entry = SharedLibrarySymbol(FLibrary, kEntryName);
    auto GetFactory = reinterpret_cast<TGetPluginFactoryFunc>(SharedLibrarySymbol(FLibrary, kGetPluginFactoryName));
    if (!Entry || !SharedLibrarySymbol(FLibrary, kExitName) || !GetFactory)
      throw std::runtime_error(Path + " lacks " + kEntryName + ", " + kExitName + " or GetPluginFactory");
#if defined(_WIN32)
    const bool Entered = reinterpret_cast<TInitDllFunc>(Entry)();
#else
    const bool Entered = reinterpret_cast<TModuleEntryFunc>(Entry)(FLibrary);
#endif
    if (!Entered) throw std::runtime_error(std::string(kEntryName) + " of " + Path + " failed");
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
  if (FEntered) reinterpret_cast<TModuleExitFunc>(SharedLibrarySymbol(FLibrary, kExitName))();
  CloseSharedLibrary(FLibrary);
}
