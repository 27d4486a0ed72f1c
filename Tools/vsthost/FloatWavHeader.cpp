#include "FloatWavHeader.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Host/HostError.h"

namespace {

constexpr std::int64_t kFirstChunk = 12;  // after "RIFF", its size and "WAVE"
constexpr std::uint32_t kFormatSize = 40, kReserved = 4, kPadding = 2;

std::uint32_t Little32(const unsigned char* Bytes) {
  return Bytes[0] | Bytes[1] << 8 | Bytes[2] << 16 | static_cast<std::uint32_t>(Bytes[3]) << 24;
}

void PutLittle32(unsigned char* Bytes, std::uint32_t Value) {
  for (int I = 0; I < 4; ++I) Bytes[I] = static_cast<unsigned char>(Value >> (8 * I));
}

bool IsChunk(const unsigned char* Header, const char* Id, std::uint32_t Size) {
  return std::memcmp(Header, Id, 4) == 0 && Little32(Header + 4) == Size;
}

// The chunks from the format chunk up to the end of the reserved JUNK chunk, which comes last before the data.
std::vector<unsigned char> ReadHeader(TOutputStream& Stream, const std::string& Target) {
  std::vector<unsigned char> Header;
  for (std::int64_t At = kFirstChunk;;) {
    unsigned char Chunk[8];
    if (Stream.Seek(At, SEEK_SET) != At || Stream.Read(Chunk, 8) != 8 || std::memcmp(Chunk, "data", 4) == 0)
      throw EHostError("cannot write " + Target + ": its WAV header is not as expected");
    const std::uint32_t Size = Little32(Chunk + 4) + (Little32(Chunk + 4) & 1);
    Header.resize(Header.size() + 8 + Size);
    std::memcpy(Header.data() + Header.size() - 8 - Size, Chunk, 8);
    if (Stream.Read(Header.data() + Header.size() - Size, Size) != Size)
      throw EHostError("cannot write " + Target + ": its WAV header is not as expected");
    if (IsChunk(Chunk, "JUNK", kReserved)) return Header;
    At += 8 + Size;
  }
}

}  // namespace

bool IsFloatWav(int Format) {
  const int Subtype = Format & SF_FORMAT_SUBMASK;
  return (Format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAVEX &&
         (Subtype == SF_FORMAT_FLOAT || Subtype == SF_FORMAT_DOUBLE);
}

void ReserveFormatChunkPadding(SNDFILE* File) {
  static char Reserved[kReserved] = {};
  SF_CHUNK_INFO Chunk{};
  std::memcpy(Chunk.id, "JUNK", 4);
  Chunk.id_size = 4;
  Chunk.datalen = kReserved;
  Chunk.data = Reserved;
  sf_set_chunk(File, &Chunk);
}

// Format chunk, the chunks between, JUNK: the format chunk grows by the padding, the JUNK chunk shrinks by it.
void PadFormatChunk(TOutputStream& Stream, const std::string& Target) {
  const std::vector<unsigned char> Old = ReadHeader(Stream, Target);
  if (!IsChunk(Old.data(), "fmt ", kFormatSize))
    throw EHostError("cannot write " + Target + ": its WAV header is not as expected");
  std::vector<unsigned char> New(Old.size(), 0);
  const std::size_t Format = 8 + kFormatSize, Between = Old.size() - Format - 8 - kReserved;
  std::memcpy(New.data(), Old.data(), Format);
  PutLittle32(New.data() + 4, kFormatSize + kPadding);
  std::memcpy(New.data() + Format + kPadding, Old.data() + Format, Between);
  unsigned char* Junk = New.data() + Format + kPadding + Between;
  std::memcpy(Junk, "JUNK", 4);
  PutLittle32(Junk + 4, kReserved - kPadding);
  if (Stream.Seek(kFirstChunk, SEEK_SET) != kFirstChunk ||
      Stream.Write(New.data(), static_cast<std::int64_t>(New.size())) != static_cast<std::int64_t>(New.size()))
    throw EHostError("cannot write " + Target + ": " + Stream.Failure());
}
