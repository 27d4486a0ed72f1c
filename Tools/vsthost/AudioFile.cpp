#include "AudioFile.h"

#include <algorithm>
#include <mutex>

#include "FloatWavHeader.h"
#include "Host/HostError.h"

namespace {

constexpr int kTexts[] = {SF_STR_TITLE, SF_STR_COPYRIGHT, SF_STR_SOFTWARE, SF_STR_ARTIST,      SF_STR_COMMENT,
                          SF_STR_DATE,  SF_STR_ALBUM,     SF_STR_LICENSE,  SF_STR_TRACKNUMBER, SF_STR_GENRE};

std::string LibraryError(SNDFILE* File) { return sf_strerror(File); }

// libsndfile keeps a failed open's error in one variable of the process,
// which an open on any other thread clears: opens go one at a time, each
// taking its own error.
std::mutex OpenMutex;  // one for every open: each instance of OpenAlone shares it

template <typename TOpen>
SNDFILE* OpenAlone(const TOpen& Open, std::string& Error) {
  const std::lock_guard Lock(OpenMutex);
  SNDFILE* File = Open();
  if (!File) Error = sf_strerror(nullptr);
  return File;
}

std::optional<TDither> DitherFor(const TOutputFormat& Format, int Channels) {
  if (!Format.IntegerBits) return std::nullopt;
  return TDither(Format.IntegerBits, Channels);
}

std::optional<TIntegerSamples> IntegerSamplesFor(const TOutputFormat& Format) {
  if (!Format.IntegerBits) return std::nullopt;
  return TIntegerSamples(Format.IntegerBits);
}

// Tells WAV and AIFF readers the channels' layout, which they would otherwise guess.
void MapChannels(SNDFILE* File, int Format, int Channels) {
  const int Major = Format & SF_FORMAT_TYPEMASK;
  if (Major != SF_FORMAT_WAVEX && Major != SF_FORMAT_AIFF) return;
  int Map[2] = {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT};
  if (Channels == 1) Map[0] = SF_CHANNEL_MAP_MONO;
  if (Channels <= 2) sf_command(File, SFC_SET_CHANNEL_MAP_INFO, Map, static_cast<int>(sizeof(int)) * Channels);
}

// A 32-bit float file holds each sample rounded to a float.
void RoundToFloat(double* Samples, std::int64_t Count) {
  for (std::int64_t I = 0; I < Count; ++I) Samples[I] = static_cast<float>(Samples[I]);
}

// libsndfile writes through a TOutputStream.
TOutputStream& StreamOf(void* Stream) { return *static_cast<TOutputStream*>(Stream); }
SF_VIRTUAL_IO StreamCalls = {
    [](void* Stream) -> sf_count_t { return StreamOf(Stream).Length(); },
    [](sf_count_t Offset, int Whence, void* Stream) -> sf_count_t { return StreamOf(Stream).Seek(Offset, Whence); },
    [](void* Data, sf_count_t Bytes, void* Stream) -> sf_count_t { return StreamOf(Stream).Read(Data, Bytes); },
    [](const void* Data, sf_count_t Bytes, void* Stream) -> sf_count_t { return StreamOf(Stream).Write(Data, Bytes); },
    [](void* Stream) -> sf_count_t { return StreamOf(Stream).Seek(0, SEEK_CUR); },
};

// A stream that takes every byte and keeps none: an encoder opened on it shows whether it opens.
struct TDiscard {
  sf_count_t Position = 0, Length = 0;
};
TDiscard& DiscardOf(void* Stream) { return *static_cast<TDiscard*>(Stream); }
SF_VIRTUAL_IO DiscardCalls = {
    [](void* Stream) -> sf_count_t { return DiscardOf(Stream).Length; },
    [](sf_count_t Offset, int Whence, void* Stream) -> sf_count_t {
      TDiscard& D = DiscardOf(Stream);
      return D.Position = Offset + (Whence == SEEK_SET ? 0 : Whence == SEEK_CUR ? D.Position : D.Length);
    },
    [](void*, sf_count_t, void*) -> sf_count_t { return 0; },
    [](const void*, sf_count_t Bytes, void* Stream) -> sf_count_t {
      TDiscard& D = DiscardOf(Stream);
      D.Length = std::max(D.Length, D.Position += Bytes);
      return Bytes;
    },
    [](void* Stream) -> sf_count_t { return DiscardOf(Stream).Position; },
};

// libsndfile's writer of the format on a stream; null, with Error, when it refuses the format, rate or channels.
SNDFILE* OpenWriter(SF_VIRTUAL_IO& Calls, void* Stream, const TOutputFormat& Format, int SampleRate, int Channels,
                    std::string& Error) {
  SF_INFO Info{};
  Info.samplerate = SampleRate;
  Info.channels = Channels;
  Info.format = Format.Format;
  return OpenAlone([&] { return sf_open_virtual(&Calls, SFM_WRITE, &Info, Stream); }, Error);
}

}  // namespace

void CheckWritable(const std::string& Path, const TOutputFormat& Format, int SampleRate, int Channels) {
  TDiscard Discard;
  std::string Error;
  SNDFILE* File = OpenWriter(DiscardCalls, &Discard, Format, SampleRate, Channels, Error);
  if (!File) throw EHostError("cannot write " + Path + ": " + Error);
  sf_close(File);
}

TAudioReader::TAudioReader(const std::string& Path) : FPath(Path) {
  SF_INFO Info{};
  std::string Error;
  FFile = OpenAlone([&] { return sf_open(Path.c_str(), SFM_READ, &Info); }, Error);
  if (!FFile) throw EHostError("cannot read audio file " + Path + ": " + Error);
  FFormat = {Info.samplerate, Info.channels, Info.frames == SF_COUNT_MAX ? 0 : Info.frames, Info.format};
  for (const int Kind : kTexts)
    if (const char* Text = sf_get_string(FFile, Kind)) FMetadata.emplace_back(Kind, Text);
}

TAudioReader::~TAudioReader() { sf_close(FFile); }

std::int64_t TAudioReader::Read(double* Buffer, std::int64_t Frames) { return sf_readf_double(FFile, Buffer, Frames); }

std::string TAudioReader::ReadFailure() const { return sf_error(FFile) ? LibraryError(FFile) : ""; }

void TAudioReader::Rewind() {
  if (sf_seek(FFile, 0, SEEK_SET) != 0) throw EHostError("cannot read " + FPath + " again: " + LibraryError(FFile));
}

TAudioWriter::TAudioWriter(const std::string& Path, const TOutputFormat& Format, int SampleRate, int Channels,
                           const TAudioMetadata& Metadata)
    : FPending(Path),
      FStream(FPending),
      FFormat(Format.Format),
      FDither(DitherFor(Format, Channels)),
      FIntegerSamples(IntegerSamplesFor(Format)),
      FChannels(Channels) {
  std::string Error;
  FFile = OpenWriter(StreamCalls, &FStream, Format, SampleRate, Channels, Error);
  if (!FFile) throw EHostError("cannot write " + Path + ": " + Cause(Error));
  sf_command(FFile, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  Describe(Metadata);
}

// Everything the header carries goes in before the first sample.
void TAudioWriter::Describe(const TAudioMetadata& Metadata) {
  MapChannels(FFile, FFormat, FChannels);
  // No PEAK chunk: it holds the time of writing, so two renders of the same audio would differ in their bytes.
  sf_command(FFile, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  if (IsFloatWav(FFormat)) ReserveFormatChunkPadding(FFile);
  for (const auto& [Kind, Text] : Metadata) sf_set_string(FFile, Kind, Text.c_str());
}

TAudioWriter::~TAudioWriter() {
  if (FFile) sf_close(FFile);
}

std::string TAudioWriter::Cause(const std::string& LibraryCause) const {
  const std::string Failure = FStream.Failure();
  return Failure.empty() ? LibraryCause : Failure;
}

std::int64_t TAudioWriter::Write(double* Buffer, std::int64_t Frames) {
  if (FDither) FDither->Apply(Buffer, Frames);
  if ((FFormat & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT) RoundToFloat(Buffer, Frames * FChannels);
  const std::int64_t Clipped = FIntegerSamples ? FIntegerSamples->Quantise(Buffer, Frames * FChannels) : 0;
  if (sf_writef_double(FFile, Buffer, Frames) != Frames)
    throw EHostError("cannot write " + FPending.Target() + ": " + Cause(LibraryError(FFile)));
  return Clipped;
}

void TAudioWriter::Commit() {
  const int Result = sf_close(FFile);  // FLAC's encoder writes its last frames here
  FFile = nullptr;
  if (Result != 0) throw EHostError("cannot write " + FPending.Target() + ": " + Cause(sf_error_number(Result)));
  if (IsFloatWav(FFormat) && FStream.Failure().empty()) PadFormatChunk(FStream, FPending.Target());
  FStream.Close();  // throws the stream's first failure
  FPending.Commit();
}
