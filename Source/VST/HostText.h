// Texts crossing to and from the host. The module keeps its texts as UTF-8;
// the host speaks the system's 8-bit code page: Windows-1252 on Windows (the
// micro sign is the single byte 0xB5), UTF-8 on Linux.
// Every copy into a host buffer goes through CopyToHost with the buffer's
// capacity in bytes, terminating zero included, and never writes past it.
#pragma once

#include <cstddef>
#include <string>

// Host buffer capacities per opcode, terminating zero included.
inline constexpr size_t kHostEffectNameCapacity = 32;   // effGetEffectName
inline constexpr size_t kHostVendorCapacity = 64;       // effGetVendorString
inline constexpr size_t kHostProductCapacity = 64;      // effGetProductString
inline constexpr size_t kHostIdentityBufferSize = 256;  // amGetProductString / amGetVendorString

// Parameter texts: effGetParamName, effGetParamLabel, effGetParamDisplay and
// the vendor extension's display text. The interface's nominal size is 8
// characters, which is what TruncateStrings cuts to (9 bytes with the zero);
// without it a text is written up to 31 bytes. That holds every name, label
// and display text of this plug-in (the longest, "Highpass Frequency", has 18)
// and stays within what common hosts allocate for these buffers.
inline constexpr size_t kParameterTextTruncation = 8;
inline constexpr size_t kHostParamTextCapacity = 32;
// Program names: effGetProgramName, effGetProgramNameIndexed. The nominal
// size is 24 characters, what TruncateStrings cuts to; without it the whole
// name is written, at most 50 characters and the zero, inside 64 bytes.
inline constexpr size_t kProgramNameTruncation = 24;
inline constexpr size_t kHostProgramNameCapacity = 64;
// The effGetParameterProperties record carries its own sizes: label 64,
// shortLabel 8 and categoryLabel 24 bytes, each written zero-terminated.

// Texts read from the host stop at their zero or at these many bytes.
inline constexpr size_t kHostProgramNameReadLimit = 64;     // effSetProgramName
inline constexpr size_t kHostParameterTextReadLimit = 256;  // effString2Parameter

// Copies Text, converted to the host's code page, into Buffer: at most
// Capacity - 1 characters, always zero-terminated (Capacity must be > 0).
void CopyToHost(void* Buffer, const std::string& Text, size_t Capacity);

// Reads a zero-terminated host text of at most MaxLength bytes, converted to UTF-8.
std::string TextFromHost(const char* Text, size_t MaxLength);

// The conversions themselves (the identity where the host speaks UTF-8). A
// character the host's code page lacks becomes '?', and so does a byte that
// is not part of valid UTF-8.
std::string ToHostCodePage(const std::string& Utf8);
std::string FromHostCodePage(const std::string& HostText);

// Cuts a UTF-8 text to at most MaxLength bytes without splitting a character.
std::string TruncateText(const std::string& Text, size_t MaxLength);
