#include "ClapLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace {

[[noreturn]] void Fail(void* Handle, const std::string& Path, const char* What) {
  dlclose(Handle);
  throw std::runtime_error(Path + " " + What);
}

}  // namespace

TClapLibrary::TClapLibrary(const std::string& Path) {
  FHandle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) throw std::runtime_error(dlerror());
  FEntry = static_cast<const TClapPluginEntry*>(dlsym(FHandle, kClapEntrySymbol));
  if (!FEntry) Fail(FHandle, Path, "exports no clap_entry");
  if (!ClapVersionIsCompatible(FEntry->ClapVersion)) Fail(FHandle, Path, "has an incompatible CLAP version");
  if (!FEntry->Init(Path.c_str())) Fail(FHandle, Path, "refused the entry's init");
  FFactory = static_cast<const TClapPluginFactory*>(FEntry->GetFactory(kClapPluginFactoryId));
  if (!FFactory) {
    FEntry->Deinit();
    Fail(FHandle, Path, "has no plug-in factory");
  }
}

TClapLibrary::~TClapLibrary() {
  FEntry->Deinit();
  dlclose(FHandle);
}
