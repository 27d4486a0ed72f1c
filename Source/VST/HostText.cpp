#include "VST/HostText.h"

#include <cstring>

std::string TruncateText(const std::string& Text, size_t MaxLength) {
  if (Text.size() <= MaxLength) return Text;
  size_t n = MaxLength;
  // Step back over continuation bytes so a multi-byte character is not split.
  while (n > 0 && (static_cast<unsigned char>(Text[n]) & 0xC0) == 0x80) --n;
  return Text.substr(0, n);
}

void CopyToHost(void* Buffer, const std::string& Text, size_t Capacity) {
  std::string Fitted = TruncateText(Text, Capacity - 1);
  std::memcpy(Buffer, Fitted.c_str(), Fitted.size() + 1);
}

std::string TextFromHost(const char* Text, size_t MaxLength) {
  if (!Text) return {};
  const void* End = std::memchr(Text, 0, MaxLength);
  size_t n = End ? static_cast<size_t>(static_cast<const char*>(End) - Text) : MaxLength;
  return std::string(Text, n);
}
