// A state stream in memory: what the plug-in writes to it, read back from the start.
#pragma once

#include "HostObject.h"

#include <vector>

class TMemoryStream final : public THostObject<Vst3::IBStream> {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<char> Bytes) : FBytes(std::move(Bytes)) {}

  const std::vector<char>& Bytes() const { return FBytes; }

  Vst3::TResult VST3_CALL Read(void* Buffer, Vst3::TInt32 NumBytes, Vst3::TInt32* NumBytesRead) override;
  Vst3::TResult VST3_CALL Write(void* Buffer, Vst3::TInt32 NumBytes, Vst3::TInt32* NumBytesWritten) override;
  Vst3::TResult VST3_CALL Seek(Vst3::TInt64 Position, Vst3::TInt32 Mode, Vst3::TInt64* Result) override;
  Vst3::TResult VST3_CALL Tell(Vst3::TInt64* Position) override;

 private:
  std::vector<char> FBytes;
  std::size_t FPosition = 0;
};
