#include "MemoryStream.h"

#include <algorithm>
#include <cstring>

using namespace Vst3;

TResult TMemoryStream::Read(void* Buffer, TInt32 NumBytes, TInt32* NumBytesRead) {
  if (NumBytes < 0 || (NumBytes > 0 && !Buffer)) return kInvalidArgument;
  const std::size_t Count = std::min<std::size_t>(NumBytes, FBytes.size() - std::min(FPosition, FBytes.size()));
  if (Count > 0) std::memcpy(Buffer, FBytes.data() + FPosition, Count);
  FPosition += Count;
  if (NumBytesRead) *NumBytesRead = static_cast<TInt32>(Count);
  return kResultOk;
}

TResult TMemoryStream::Write(void* Buffer, TInt32 NumBytes, TInt32* NumBytesWritten) {
  if (NumBytes < 0 || (NumBytes > 0 && !Buffer)) return kInvalidArgument;
  const std::size_t Count = static_cast<std::size_t>(NumBytes);
  if (FBytes.size() < FPosition + Count) FBytes.resize(FPosition + Count);
  if (Count > 0) std::memcpy(FBytes.data() + FPosition, Buffer, Count);
  FPosition += Count;
  if (NumBytesWritten) *NumBytesWritten = NumBytes;
  return kResultOk;
}

TResult TMemoryStream::Seek(TInt64 Position, TInt32 Mode, TInt64* Result) {
  TInt64 Base = 0;
  switch (Mode) {
    case smSeekSet: Base = 0; break;
    case smSeekCur: Base = static_cast<TInt64>(FPosition); break;
    case smSeekEnd: Base = static_cast<TInt64>(FBytes.size()); break;
    default: return kInvalidArgument;
  }
  if (Base + Position < 0) return kInvalidArgument;
  FPosition = static_cast<std::size_t>(Base + Position);
  if (Result) *Result = static_cast<TInt64>(FPosition);
  return kResultOk;
}

TResult TMemoryStream::Tell(TInt64* Position) {
  if (!Position) return kInvalidArgument;
  *Position = static_cast<TInt64>(FPosition);
  return kResultOk;
}
