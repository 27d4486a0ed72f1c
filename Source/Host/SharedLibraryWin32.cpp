#include <windows.h>

#include "Host/SharedLibrary.h"

void* OpenSharedLibrary(const std::string& Path, std::string& Reason) {
  HMODULE Handle = LoadLibraryA(Path.c_str());
  if (!Handle) Reason = "LoadLibrary failed with error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(Handle);
}

void* SharedLibrarySymbol(void* Handle, const char* Name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(Handle), Name));
}

bool CloseSharedLibrary(void* Handle) { return FreeLibrary(static_cast<HMODULE>(Handle)) != 0; }

bool IsSharedLibraryLoaded(const std::string& Path) { return GetModuleHandleA(Path.c_str()) != nullptr; }
