// What the fuzz targets share: a minimal host callback and host buffers that
// carry a canary behind the size the interface gives them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "VST/HostText.h"
#include "VST/VSTEffect.h"

namespace fuzzhost {

// The product the next instance's handshake reads; "energyXT" selects the object-pointer mode.
inline std::string Product = "Ombrel Fuzz Host";

inline TVstIntPtr VST_CALL Callback(TVSTEffect*, TVstInt32 Opcode, TVstInt32, TVstIntPtr, void* Ptr, float) {
  switch (Opcode) {
    case amVersion: return 2400;
    case amGetSampleRate: return 44100;
    case amGetBlockSize: return 512;
    case amGetProductString:
    case amGetVendorString:
      if (!Ptr) return 0;
      std::snprintf(static_cast<char*>(Ptr), kHostIdentityBufferSize, "%s", Product.c_str());
      return 1;
    default: return 0;
  }
}

[[noreturn]] inline void Fail(const char* What) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", What);
  std::abort();
}

inline void Check(bool Condition, const char* What) {
  if (!Condition) Fail(What);
}

// A host buffer of Size bytes followed by a canary. The whole allocation is
// exact, so AddressSanitizer sees anything beyond the canary as well.
class TGuardedBuffer {
 public:
  static constexpr size_t kCanary = 32;
  static constexpr std::uint8_t kCanaryByte = 0xA5;
  static constexpr std::uint8_t kFillByte = 0x5A;  // no zero: a written text shows by its terminator

  explicit TGuardedBuffer(size_t Size) : FSize(Size), FBytes(Size + kCanary, kFillByte) {
    std::memset(FBytes.data() + Size, kCanaryByte, kCanary);
  }
  void* Data() { return FBytes.data(); }
  size_t Size() const { return FSize; }
  void Fill(const std::uint8_t* Source, size_t Count) {
    if (Count > 0) std::memcpy(FBytes.data(), Source, std::min(Count, FSize));
  }

  bool CanaryIntact() const {
    for (size_t i = FSize; i < FBytes.size(); ++i)
      if (FBytes[i] != kCanaryByte) return false;
    return true;
  }
  std::vector<std::uint8_t> Contents() const { return {FBytes.begin(), FBytes.begin() + static_cast<long>(FSize)}; }
  // Either nothing was written (the buffer still holds Before) or a zero lies inside the buffer.
  bool UntouchedOrTerminated(const std::vector<std::uint8_t>& Before) const {
    return std::memchr(FBytes.data(), 0, FSize) != nullptr || Contents() == Before;
  }

 private:
  size_t FSize;
  std::vector<std::uint8_t> FBytes;
};

}  // namespace fuzzhost
