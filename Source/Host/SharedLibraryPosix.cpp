#include <dlfcn.h>

#include "Host/SharedLibrary.h"

void* OpenSharedLibrary(const std::string& Path, std::string& Reason) {
  void* Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!Handle) {
    const char* Error = dlerror();
    Reason = Error ? Error : "unknown reason";
  }
  return Handle;
}

void* SharedLibrarySymbol(void* Handle, const char* Name) { return dlsym(Handle, Name); }

bool CloseSharedLibrary(void* Handle) { return dlclose(Handle) == 0; }

bool IsSharedLibraryLoaded(const std::string& Path) {
  // RTLD_NOLOAD maps nothing, but a handle it finds counts like any other.
  void* Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (Handle) dlclose(Handle);
  return Handle != nullptr;
}
