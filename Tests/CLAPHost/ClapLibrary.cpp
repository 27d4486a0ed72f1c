#include "ClapLibrary.h"

#include <stdexcept>

#include "Host/SharedLibrary.h"

namespace {

[[noreturn]] void Fail(void* Handle, const std::string& Path, const char* What) {
  CloseSharedLibrary(Handle);
  throw std::runtime_error(Path + " " + What);
}

}  // namespace

TClapLibrary::TClapLibrary(const std::string& Path) {
  std::string Reason;
  FHandle = OpenSharedLibrary(Path, Reason);
  if (!FHandle) throw std::runtime_error("cannot load " + Path + ": " + Reason);
  FEntry = static_cast<const TClapPluginEntry*>(SharedLibrarySymbol(FHandle, kClapEntrySymbol));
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
  CloseSharedLibrary(FHandle);
}
