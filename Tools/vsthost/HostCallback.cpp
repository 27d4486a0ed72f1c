#include "HostCallback.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Host texts go into buffers of the published 64-byte size; never write more.
constexpr std::size_t kHostTextBuffer = 64;

TVstIntPtr CopyHostText(void* Ptr, std::string_view Text) {
  if (!Ptr) return 0;
  const std::size_t N = std::min(Text.size(), kHostTextBuffer - 1);
  std::memcpy(Ptr, Text.data(), N);
  static_cast<char*>(Ptr)[N] = '\0';
  return 1;
}

// The host capabilities this tool has: it calls effStartProcess/effStopProcess.
TVstIntPtr HostCanDo(const void* Ptr) {
  if (!Ptr) return 0;
  const std::string_view Text(static_cast<const char*>(Ptr), strnlen(static_cast<const char*>(Ptr), 256));
  return Text == "startStopProcess" ? 1 : -1;
}

}  // namespace

THostStream& HostStream() {
  thread_local THostStream Stream;
  return Stream;
}

TVstIntPtr VST_CALL HostCallback(TVSTEffect*, TVstInt32 Opcode, TVstInt32, TVstIntPtr, void* Ptr, float) {
  switch (Opcode) {
    case amVersion: return kHostVstVersion;
    case amGetSampleRate: return static_cast<TVstIntPtr>(HostStream().SampleRate);
    case amGetBlockSize: return HostStream().BlockSize;
    case amGetVendorString: return CopyHostText(Ptr, kHostVendor);
    case amGetProductString: return CopyHostText(Ptr, kHostProduct);
    case amGetVendorVersion: return 1000;
    case amCanDo: return HostCanDo(Ptr);
    case amGetLanguage: return 1;              // English
    case amWillReplaceOrAccumulate: return 1;  // replace
    case amGetAutomationState: return 1;       // off
    default: return 0;                         // amGetTime included: this host has no transport
  }
}
