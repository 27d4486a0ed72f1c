#include "Core/MemoryStream.h"

#include <algorithm>
#include <cstring>

void TMemoryStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) throw EStreamError("Invalid stream size");
  FData.resize(static_cast<size_t>(NewSize));
  FPosition = std::min(FPosition, NewSize);
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int64_t Base = Origin == TSeekOrigin::soBeginning ? 0 : Origin == TSeekOrigin::soCurrent ? FPosition : Size();
  FPosition = std::max<int64_t>(0, Base + Offset);
  return FPosition;
}

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  int64_t Available = std::max<int64_t>(0, Size() - FPosition);
  int64_t N = std::clamp<int64_t>(Count, 0, Available);
  if (N > 0) std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(N));
  FPosition += N;
  return N;
}

void TMemoryStream::ReadBuffer(void* Buffer, int64_t Count) {
  if (Read(Buffer, Count) != Count) throw EStreamError("Stream read error");
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  if (FPosition + Count > Size()) FData.resize(static_cast<size_t>(FPosition + Count));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition += Count;
  return Count;
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}
