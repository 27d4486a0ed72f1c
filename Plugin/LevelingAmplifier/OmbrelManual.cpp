#include "OmbrelManual.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "GUI/WebAddress.h"

namespace fs = std::filesystem;

#if defined(_WIN32)
fs::path OmbrelModulePath() {
  HMODULE Module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&OmbrelModulePath), &Module))
    return {};
  std::wstring Name(32768, L'\0');  // the longest path Windows knows
  const DWORD Length = GetModuleFileNameW(Module, Name.data(), static_cast<DWORD>(Name.size()));
  if (Length == 0 || Length >= Name.size()) return {};
  Name.resize(Length);
  return Name;
}
#else
fs::path OmbrelModulePath() {
  Dl_info Info{};
  if (dladdr(reinterpret_cast<void*>(&OmbrelModulePath), &Info) == 0 || !Info.dli_fname) return {};
  return Info.dli_fname;
}
#endif

fs::path FindOmbrelManual(const fs::path& LibraryPath) {
  if (LibraryPath.empty()) return {};
  std::error_code Error;
  const fs::path AsLoaded = fs::absolute(LibraryPath, Error);
  const fs::path Resolved = fs::canonical(LibraryPath, Error);
  for (const fs::path& Library : {AsLoaded, Resolved}) {
    if (Library.empty()) continue;
    const fs::path Folder = Library.parent_path();
    const fs::path Prefix = Folder.parent_path().parent_path();
    for (const fs::path& Page : {Folder / kOmbrelManualFolder / kOmbrelManualPage,
                                 Prefix / "share" / "doc" / kOmbrelManualFolder / kOmbrelManualPage}) {
      if (!fs::is_regular_file(Page, Error)) continue;
      const fs::path Clean = fs::canonical(Page, Error);
      return Error ? Page.lexically_normal() : Clean;
    }
  }
  return {};
}

std::string OmbrelManualAddress() {
  const fs::path Page = FindOmbrelManual(OmbrelModulePath());
  return Page.empty() ? std::string() : FileAddress(Page);
}
