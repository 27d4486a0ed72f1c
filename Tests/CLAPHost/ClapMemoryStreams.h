// Byte streams in memory for the state extension: the plug-in saves into an
// output stream and loads from an input stream over saved bytes. Both move at
// most a given number of bytes per call, so that a plug-in which takes one
// short read or write for the whole shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CLAP/ClapInterfaces.h"

class TClapMemoryOStream {
 public:
  explicit TClapMemoryOStream(std::size_t MaxChunk);
  TClapMemoryOStream(const TClapMemoryOStream&) = delete;
  TClapMemoryOStream& operator=(const TClapMemoryOStream&) = delete;

  const TClapOStream* Record() const { return &FRecord; }
  const std::vector<std::uint8_t>& Bytes() const { return FBytes; }

 private:
  static std::int64_t CLAP_CALL Write(const TClapOStream* Stream, const void* Buffer, std::uint64_t Size);

  const std::size_t FMaxChunk;
  std::vector<std::uint8_t> FBytes;
  TClapOStream FRecord;
};

class TClapMemoryIStream {
 public:
  TClapMemoryIStream(std::vector<std::uint8_t> Bytes, std::size_t MaxChunk);
  TClapMemoryIStream(const TClapMemoryIStream&) = delete;
  TClapMemoryIStream& operator=(const TClapMemoryIStream&) = delete;

  const TClapIStream* Record() const { return &FRecord; }

 private:
  static std::int64_t CLAP_CALL Read(const TClapIStream* Stream, void* Buffer, std::uint64_t Size);

  const std::vector<std::uint8_t> FBytes;
  const std::size_t FMaxChunk;
  std::size_t FPosition = 0;
  TClapIStream FRecord;
};
