#include "AudioFile.h"

#include <array>
#include <cctype>
#include <mutex>

#include "Host/HostError.h"

namespace {

struct TExtensionFormat {
  const char* Extension;
  int Format;
  int IntegerBits;  // 0: float samples
};

constexpr std::array<TExtensionFormat, 4> kOutputFormats = {{
    {".wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0},
    {".aif", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 0},
    {".aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 0},
    {".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 24},
}};

std::string LowerExtension(const std::string& Path) {
  const std::size_t Dot = Path.rfind('.');
  const std::size_t Slash = Path.rfind('/');
  if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) return "";
  std::string Extension = Path.substr(Dot);
  for (char& C : Extension) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Extension;
}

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

const TExtensionFormat& OutputEntryFor(const std::string& Path) {
  const std::string Extension = LowerExtension(Path);
  for (const TExtensionFormat& Entry : kOutputFormats)
    if (Extension == Entry.Extension) return Entry;
  throw EHostError("unsupported output format \"" + Extension + "\" for " + Path + "; use .wav, .flac, .aif or .aiff");
}

std::optional<TIntegerSamples> IntegerSamplesOf(const TExtensionFormat& Entry) {
  if (!Entry.IntegerBits) return std::nullopt;
  return TIntegerSamples(Entry.IntegerBits);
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

}  // namespace

TAudioReader::TAudioReader(const std::string& Path) : FPath(Path) {
  SF_INFO Info{};
  std::string Error;
  FFile = OpenAlone([&] { return sf_open(Path.c_str(), SFM_READ, &Info); }, Error);
  if (!FFile) throw EHostError("cannot read audio file " + Path + ": " + Error);
  FFormat = {Info.samplerate, Info.channels, Info.frames == SF_COUNT_MAX ? 0 : Info.frames};
}

TAudioReader::~TAudioReader() { sf_close(FFile); }

std::int64_t TAudioReader::Read(double* Buffer, std::int64_t Frames) { return sf_readf_double(FFile, Buffer, Frames); }

std::string TAudioReader::ReadFailure() const { return sf_error(FFile) ? LibraryError(FFile) : ""; }

void TAudioReader::Rewind() {
  if (sf_seek(FFile, 0, SEEK_SET) != 0) throw EHostError("cannot read " + FPath + " again: " + LibraryError(FFile));
}

int OutputFormatFor(const std::string& Path) { return OutputEntryFor(Path).Format; }

TAudioWriter::TAudioWriter(const std::string& Path, int SampleRate, int Channels)
    : FPending(Path), FStream(FPending), FIntegerSamples(IntegerSamplesOf(OutputEntryFor(Path))), FChannels(Channels) {
  SF_INFO Info{};
  Info.samplerate = SampleRate;
  Info.channels = Channels;
  Info.format = OutputFormatFor(Path);
  std::string Error;
  FFile = OpenAlone([&] { return sf_open_virtual(&StreamCalls, SFM_WRITE, &Info, &FStream); }, Error);
  if (!FFile) throw EHostError("cannot write " + Path + ": " + Cause(Error));
  sf_command(FFile, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

TAudioWriter::~TAudioWriter() {
  if (FFile) sf_close(FFile);
}

std::string TAudioWriter::Cause(const std::string& LibraryCause) const {
  const std::string Failure = FStream.Failure();
  return Failure.empty() ? LibraryCause : Failure;
}

std::int64_t TAudioWriter::Write(double* Buffer, std::int64_t Frames) {
  const std::int64_t Clipped = FIntegerSamples ? FIntegerSamples->Quantise(Buffer, Frames * FChannels) : 0;
  if (sf_writef_double(FFile, Buffer, Frames) != Frames)
    throw EHostError("cannot write " + FPending.Target() + ": " + Cause(LibraryError(FFile)));
  return Clipped;
}

void TAudioWriter::Commit() {
  const int Result = sf_close(FFile);  // FLAC's encoder writes its last frames here
  FFile = nullptr;
  FStream.Close();
  if (Result != 0) throw EHostError("cannot write " + FPending.Target() + ": " + sf_error_number(Result));
  FPending.Commit();
}
