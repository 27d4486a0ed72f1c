#include "Utf16.h"

namespace {

bool IsHigh(char32_t Unit) { return Unit >= 0xD800 && Unit < 0xDC00; }
bool IsLow(char32_t Unit) { return Unit >= 0xDC00 && Unit < 0xE000; }

void Append(std::string& Out, char32_t Code) {
  auto Byte = [&](char32_t Bits) { Out += static_cast<char>(Bits); };
  if (Code < 0x80) {
    Byte(Code);
  } else if (Code < 0x800) {
    Byte(0xC0 | Code >> 6), Byte(0x80 | (Code & 0x3F));
  } else if (Code < 0x10000) {
    Byte(0xE0 | Code >> 12), Byte(0x80 | (Code >> 6 & 0x3F)), Byte(0x80 | (Code & 0x3F));
  } else {
    Byte(0xF0 | Code >> 18), Byte(0x80 | (Code >> 12 & 0x3F)), Byte(0x80 | (Code >> 6 & 0x3F)),
        Byte(0x80 | (Code & 0x3F));
  }
}

}  // namespace

std::string Utf8(const Vst3::TChar16* Text, std::size_t Capacity) {
  std::string Out;
  for (std::size_t i = 0; i < Capacity && Text[i] != 0; ++i) {
    const char32_t Unit = Text[i];
    if (IsHigh(Unit) && i + 1 < Capacity && IsLow(Text[i + 1])) {
      Append(Out, 0x10000 + ((Unit - 0xD800) << 10) + (Text[++i] - 0xDC00));
    } else {
      Append(Out, IsHigh(Unit) || IsLow(Unit) ? 0xFFFD : Unit);
    }
  }
  return Out;
}
