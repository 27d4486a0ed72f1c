// The Windows opener: the shell's "open" verb on the address, which starts the
// user's browser. The address travels as one UTF-16 string; no command line is built.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "GUI/ShellOpen.h"
#include "GUI/WebAddress.h"

bool OpenUrl(const std::string& Url) {
  if (!IsOpenableAddress(Url)) return false;
  const int Length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Url.data(), static_cast<int>(Url.size()), nullptr, 0);
  if (Length <= 0) return false;
  std::wstring Wide(static_cast<std::size_t>(Length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, Url.data(), static_cast<int>(Url.size()), Wide.data(), Length);
  // Results above 32 mean the shell started the handler.
  auto Result =
      reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", Wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return Result > 32;
}
