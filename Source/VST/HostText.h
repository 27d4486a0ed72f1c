// Texts crossing to and from the host. The module keeps its texts as UTF-8;
// the host speaks the system's 8-bit code page, which on Linux is UTF-8 too.
// Every copy into a host buffer goes through CopyToHost with the buffer's
// capacity in bytes, terminating zero included, and never writes past it.
#pragma once

#include <cstddef>
#include <string>

// Host buffer capacities per opcode, terminating zero included.
inline constexpr size_t kHostEffectNameCapacity = 32;  // effGetEffectName
inline constexpr size_t kHostVendorCapacity = 64;      // effGetVendorString
inline constexpr size_t kHostProductCapacity = 64;     // effGetProductString
inline constexpr size_t kHostIdentityBufferSize = 256; // amGetProductString / amGetVendorString

// Copies Text, converted to the host's code page, into Buffer: at most
// Capacity - 1 characters, always zero-terminated (Capacity must be > 0).
void CopyToHost(void* Buffer, const std::string& Text, size_t Capacity);

// Reads a zero-terminated host text of at most MaxLength bytes.
std::string TextFromHost(const char* Text, size_t MaxLength);

// Cuts a UTF-8 text to at most MaxLength bytes without splitting a character.
std::string TruncateText(const std::string& Text, size_t MaxLength);
