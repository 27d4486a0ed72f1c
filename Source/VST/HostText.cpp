#include "VST/HostText.h"

#include <cstdint>
#include <cstring>

namespace {

#if defined(_WIN32)

// The characters of Windows-1252's bytes 0x80 to 0x9F; the five bytes the code
// page leaves unassigned stand for the control characters of the same number,
// as Windows itself reads them. From 0xA0 on, byte and character agree.
constexpr char16_t kHigh1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char ByteOf(char32_t C) {
  if (C < 0x80 || (C >= 0xA0 && C <= 0xFF)) return static_cast<char>(C);
  for (int I = 0; I < 32; ++I)
    if (kHigh1252[I] == C) return static_cast<char>(0x80 + I);
  return '?';
}

// The next character of Text at I, advancing I; U+FFFD for a malformed sequence.
char32_t NextCharacter(const std::string& Text, size_t& I) {
  const auto Byte = [&](size_t K) { return static_cast<unsigned char>(Text[K]); };
  const unsigned char Lead = Byte(I++);
  if (Lead < 0x80) return Lead;
  const int Length = Lead >= 0xF0 && Lead < 0xF5 ? 4 : Lead >= 0xE0 ? 3 : Lead >= 0xC2 && Lead < 0xE0 ? 2 : 0;
  if (Length == 0 || Lead >= 0xF5) return 0xFFFD;
  char32_t C = Lead & (0x7F >> Length);
  for (int K = 1; K < Length; ++K) {
    if (I >= Text.size() || (Byte(I) & 0xC0) != 0x80) return 0xFFFD;
    C = (C << 6) | (Byte(I++) & 0x3F);
  }
  const bool Overlong = (Length == 3 && C < 0x800) || (Length == 4 && C < 0x10000);
  return Overlong || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF) ? 0xFFFD : C;
}

void AppendUtf8(std::string& Out, char32_t C) {
  if (C < 0x80) {
    Out += static_cast<char>(C);
  } else if (C < 0x800) {
    Out += static_cast<char>(0xC0 | (C >> 6));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  } else {
    Out += static_cast<char>(0xE0 | (C >> 12));
    Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  }
}

// One byte per character: any cut is a character boundary.
std::string FitForHost(const std::string& HostText, size_t MaxLength) { return HostText.substr(0, MaxLength); }

#else

std::string FitForHost(const std::string& HostText, size_t MaxLength) { return TruncateText(HostText, MaxLength); }

#endif

}  // namespace

#if defined(_WIN32)

std::string ToHostCodePage(const std::string& Utf8) {
  std::string Out;
  for (size_t I = 0; I < Utf8.size();) Out += ByteOf(NextCharacter(Utf8, I));
  return Out;
}

std::string FromHostCodePage(const std::string& HostText) {
  std::string Out;
  for (unsigned char B : HostText) AppendUtf8(Out, B >= 0x80 && B < 0xA0 ? kHigh1252[B - 0x80] : char32_t(B));
  return Out;
}

#else

std::string ToHostCodePage(const std::string& Utf8) { return Utf8; }
std::string FromHostCodePage(const std::string& HostText) { return HostText; }

#endif

std::string TruncateText(const std::string& Text, size_t MaxLength) {
  if (Text.size() <= MaxLength) return Text;
  size_t n = MaxLength;
  // Step back over continuation bytes so a multi-byte character is not split.
  while (n > 0 && (static_cast<unsigned char>(Text[n]) & 0xC0) == 0x80) --n;
  return Text.substr(0, n);
}

void CopyToHost(void* Buffer, const std::string& Text, size_t Capacity) {
  std::string Fitted = FitForHost(ToHostCodePage(Text), Capacity - 1);
  std::memcpy(Buffer, Fitted.c_str(), Fitted.size() + 1);
}

std::string TextFromHost(const char* Text, size_t MaxLength) {
  if (!Text) return {};
  const void* End = std::memchr(Text, 0, MaxLength);
  size_t n = End ? static_cast<size_t>(static_cast<const char*>(End) - Text) : MaxLength;
  return FromHostCodePage(std::string(Text, n));
}
