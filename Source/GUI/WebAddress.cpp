#include "GUI/WebAddress.h"

namespace {

bool IsPlainPathByte(unsigned char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '-' || C == '.' ||
         C == '_' || C == '~' || C == '/' || C == ':';
}

bool IsHexDigit(char C) { return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'F') || (C >= 'a' && C <= 'f'); }

}  // namespace

bool IsWebAddress(const std::string& Url) {
  if (Url.rfind("http://", 0) != 0 && Url.rfind("https://", 0) != 0) return false;
  for (unsigned char C : Url)
    if (C <= 0x20 || C == 0x7F) return false;
  return true;
}

std::string FileAddress(const std::filesystem::path& AbsolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::u8string Path = AbsolutePath.generic_u8string();
  std::string Address = "file://";
  if (Path.empty() || Path.front() != u8'/') Address += '/';
  for (char8_t Unit : Path) {
    const auto C = static_cast<unsigned char>(Unit);
    if (IsPlainPathByte(C)) {
      Address += static_cast<char>(C);
    } else {
      Address += '%';
      Address += kHex[C >> 4];
      Address += kHex[C & 0xF];
    }
  }
  return Address;
}

bool IsPageAddress(const std::string& Url) {
  static constexpr char kScheme[] = "file:///", kSuffix[] = ".html";
  const std::size_t SchemeLength = sizeof(kScheme) - 1, SuffixLength = sizeof(kSuffix) - 1;
  if (Url.size() <= SchemeLength + SuffixLength || Url.rfind(kScheme, 0) != 0 ||
      Url.compare(Url.size() - SuffixLength, SuffixLength, kSuffix) != 0)
    return false;
  for (std::size_t i = SchemeLength; i < Url.size(); ++i) {
    if (IsPlainPathByte(static_cast<unsigned char>(Url[i]))) continue;
    if (Url[i] != '%' || i + 2 >= Url.size() || !IsHexDigit(Url[i + 1]) || !IsHexDigit(Url[i + 2])) return false;
    if (Url[i + 1] == '0' && Url[i + 2] == '0') return false;
    i += 2;
  }
  return true;
}

bool IsOpenableAddress(const std::string& Url) { return IsWebAddress(Url) || IsPageAddress(Url); }
