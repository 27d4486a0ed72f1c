#include "VST3Text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char Byte) { return (Byte & 0xC0) == 0x80; }

// The character at Text[i], advancing i past it.
char32_t Decode(const std::string& Text, std::size_t& i) {
  const auto Lead = static_cast<unsigned char>(Text[i++]);
  const int Length = Lead < 0x80 ? 1 : (Lead >> 5) == 0x6 ? 2 : (Lead >> 4) == 0xE ? 3 : (Lead >> 3) == 0x1E ? 4 : 0;
  if (Length == 1) return Lead;
  if (Length == 0) return kReplacement;
  char32_t Code = Lead & (0x7F >> Length);
  for (int k = 1; k < Length; ++k) {
    if (i >= Text.size() || !IsContinuation(static_cast<unsigned char>(Text[i]))) return kReplacement;
    Code = Code << 6 | (static_cast<unsigned char>(Text[i++]) & 0x3F);
  }
  const char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool Valid = Code >= Least[Length] && Code <= 0x10FFFF && (Code < 0xD800 || Code > 0xDFFF);
  return Valid ? Code : kReplacement;
}

}  // namespace

void CopyUtf16(Vst3::TChar16* Buffer, std::size_t Capacity, const std::string& Utf8) {
  std::size_t Units = 0;
  for (std::size_t i = 0; i < Utf8.size();) {
    const char32_t Code = Decode(Utf8, i);
    const std::size_t Needed = Code < 0x10000 ? 1 : 2;
    if (Units + Needed >= Capacity) break;
    if (Needed == 1) {
      Buffer[Units++] = static_cast<Vst3::TChar16>(Code);
    } else {
      Buffer[Units++] = static_cast<Vst3::TChar16>(0xD800 + ((Code - 0x10000) >> 10));
      Buffer[Units++] = static_cast<Vst3::TChar16>(0xDC00 + ((Code - 0x10000) & 0x3FF));
    }
  }
  Buffer[Units] = 0;
}

void CopyUtf8(char* Buffer, std::size_t Capacity, const std::string& Utf8) {
  std::size_t Length = std::min(Utf8.size(), Capacity - 1);
  while (Length > 0 && Length < Utf8.size() && IsContinuation(static_cast<unsigned char>(Utf8[Length]))) --Length;
  std::memcpy(Buffer, Utf8.data(), Length);
  Buffer[Length] = 0;
}
