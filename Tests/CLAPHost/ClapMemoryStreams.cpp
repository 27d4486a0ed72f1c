#include "ClapMemoryStreams.h"

#include <algorithm>
#include <cstring>
#include <utility>

TClapMemoryOStream::TClapMemoryOStream(std::size_t MaxChunk) : FMaxChunk(MaxChunk), FRecord{this, Write} {}

std::int64_t TClapMemoryOStream::Write(const TClapOStream* Stream, const void* Buffer, std::uint64_t Size) {
  auto& Self = *static_cast<TClapMemoryOStream*>(Stream->Ctx);
  if (!Buffer && Size > 0) return -1;
  const std::size_t Count = std::min<std::uint64_t>(Size, Self.FMaxChunk);
  const auto* Bytes = static_cast<const std::uint8_t*>(Buffer);
  Self.FBytes.insert(Self.FBytes.end(), Bytes, Bytes + Count);
  return static_cast<std::int64_t>(Count);
}

TClapMemoryIStream::TClapMemoryIStream(std::vector<std::uint8_t> Bytes, std::size_t MaxChunk)
    : FBytes(std::move(Bytes)), FMaxChunk(MaxChunk), FRecord{this, Read} {}

std::int64_t TClapMemoryIStream::Read(const TClapIStream* Stream, void* Buffer, std::uint64_t Size) {
  auto& Self = *static_cast<TClapMemoryIStream*>(Stream->Ctx);
  if (!Buffer && Size > 0) return -1;
  const std::size_t Count = std::min<std::uint64_t>({Size, Self.FMaxChunk, Self.FBytes.size() - Self.FPosition});
  if (Count > 0) std::memcpy(Buffer, Self.FBytes.data() + Self.FPosition, Count);
  Self.FPosition += Count;
  return static_cast<std::int64_t>(Count);
}
