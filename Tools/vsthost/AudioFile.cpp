#include "AudioFile.h"

#include <array>
#include <cctype>

#include "HostError.h"

namespace {

struct TExtensionFormat {
  const char* Extension;
  int Format;
};

constexpr std::array<TExtensionFormat, 4> kOutputFormats = {{
    {".wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
    {".aif", SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
    {".aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
    {".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
}};

std::string LowerExtension(const std::string& Path) {
  const std::size_t dot = Path.rfind('.');
  const std::size_t slash = Path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = Path.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

std::string LibraryError(SNDFILE* File) { return sf_strerror(File); }

}  // namespace

TAudioReader::TAudioReader(const std::string& Path) : FPath(Path) {
  SF_INFO info{};
  FFile = sf_open(Path.c_str(), SFM_READ, &info);
  if (!FFile) throw EHostError("cannot read audio file " + Path + ": " + LibraryError(nullptr));
  FFormat = {info.samplerate, info.channels, info.frames};
}

TAudioReader::~TAudioReader() { sf_close(FFile); }

std::int64_t TAudioReader::Read(double* Buffer, std::int64_t Frames) { return sf_readf_double(FFile, Buffer, Frames); }

void TAudioReader::Rewind() {
  if (sf_seek(FFile, 0, SEEK_SET) != 0) throw EHostError("cannot read " + FPath + " again: " + LibraryError(FFile));
}

int OutputFormatFor(const std::string& Path) {
  const std::string extension = LowerExtension(Path);
  for (const TExtensionFormat& f : kOutputFormats)
    if (extension == f.Extension) return f.Format;
  throw EHostError("unsupported output format \"" + extension + "\" for " + Path + "; use .wav, .flac, .aif or .aiff");
}

TAudioWriter::TAudioWriter(const std::string& Path, int SampleRate, int Channels) : FPending(Path) {
  SF_INFO info{};
  info.samplerate = SampleRate;
  info.channels = Channels;
  info.format = OutputFormatFor(Path);
  FFile = sf_open(FPending.Path().c_str(), SFM_WRITE, &info);
  if (!FFile) throw EHostError("cannot write " + Path + ": " + LibraryError(nullptr));
  sf_command(FFile, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

TAudioWriter::~TAudioWriter() {
  if (FFile) sf_close(FFile);
}

void TAudioWriter::Write(const double* Buffer, std::int64_t Frames) {
  if (sf_writef_double(FFile, Buffer, Frames) != Frames)
    throw EHostError("cannot write " + FPending.Target() + ": " + LibraryError(FFile));
}

void TAudioWriter::Commit() {
  const int result = sf_close(FFile);
  FFile = nullptr;
  if (result != 0) throw EHostError("cannot write " + FPending.Target() + ": " + sf_error_number(result));
  FPending.Commit();
}
