// The module's texts (UTF-8) into the interface's fixed UTF-16 and 8-bit fields.
#pragma once

#include <cstddef>
#include <string>

#include "VST3/VST3Interfaces.h"

// At most Capacity - 1 code units, never splitting a surrogate pair, always zero-terminated (Capacity > 0). A
// byte that is not part of valid UTF-8 becomes U+FFFD.
void CopyUtf16(Vst3::TChar16* Buffer, std::size_t Capacity, const std::string& Utf8);

template <std::size_t N>
void CopyUtf16(Vst3::TChar16 (&Buffer)[N], const std::string& Utf8) {
  CopyUtf16(Buffer, N, Utf8);
}

// At most N - 1 bytes, never splitting a character, always zero-terminated.
void CopyUtf8(char* Buffer, std::size_t Capacity, const std::string& Utf8);

template <std::size_t N>
void CopyUtf8(char (&Buffer)[N], const std::string& Utf8) {
  CopyUtf8(Buffer, N, Utf8);
}
