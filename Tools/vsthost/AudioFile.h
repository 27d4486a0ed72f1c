// Audio files through libsndfile, read and written a block at a time as
// interleaved 64-bit samples, with the texts (title, artist, ...) they carry.
//
// Every format libsndfile reads can be read (MP3 and Ogg/Opus included);
// the format written is chosen by OutputFormatFor. An integer word is
// dithered (TDither) and rounded (TIntegerSamples) before it is written.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Dither.h"
#include "IntegerSamples.h"
#include "OutputFormat.h"
#include "OutputStream.h"
#include "PendingFile.h"

struct TAudioFormat {
  int SampleRate = 0;
  int Channels = 0;
  std::int64_t Frames = 0;  // as the header declares them; 0 when it does not say (a stream cut short)
  int FileFormat = 0;       // libsndfile's major format and subtype
};

// A file's texts by libsndfile's kind (SF_STR_TITLE, ...).
using TAudioMetadata = std::vector<std::pair<int, std::string>>;

class TAudioReader {
 public:
  // Throws EHostError for a missing, unreadable or unknown file.
  explicit TAudioReader(const std::string& Path);
  ~TAudioReader();
  TAudioReader(const TAudioReader&) = delete;
  TAudioReader& operator=(const TAudioReader&) = delete;

  const TAudioFormat& Format() const { return FFormat; }
  const TAudioMetadata& Metadata() const { return FMetadata; }
  // Reads up to Frames frames into Buffer; returns how many it read.
  std::int64_t Read(double* Buffer, std::int64_t Frames);
  // Why reading stopped early ("flac decoder lost sync"); empty when nothing went wrong.
  std::string ReadFailure() const;
  // Back to the first frame, for another pass; throws EHostError when the file cannot seek.
  void Rewind();

 private:
  std::string FPath;
  SNDFILE* FFile = nullptr;
  TAudioFormat FFormat;
  TAudioMetadata FMetadata;
};

// Throws EHostError, as TAudioWriter does, when libsndfile will not write the
// format at that rate and channel count; writes no file.
void CheckWritable(const std::string& Path, const TOutputFormat& Format, int SampleRate, int Channels);

class TAudioWriter {
 public:
  // Writes into a pending file beside Path, with the texts the format can
  // hold (each of the others is left out); throws EHostError.
  TAudioWriter(const std::string& Path, const TOutputFormat& Format, int SampleRate, int Channels,
               const TAudioMetadata& Metadata = {});
  ~TAudioWriter();
  TAudioWriter(const TAudioWriter&) = delete;
  TAudioWriter& operator=(const TAudioWriter&) = delete;

  // Writes a block as the file holds it, leaving those values in Buffer (an
  // integer format dithers, rounds and clips, 32-bit float rounds; Vorbis
  // leaves the samples, which its encoding does not keep); returns how many
  // samples were clipped. Throws EHostError naming the file and the cause.
  std::int64_t Write(double* Buffer, std::int64_t Frames);
  // Completes the file and puts it in place; throws EHostError as Write does.
  void Commit();

 private:
  // The cause of a failed write or close: the file's own error (errno), else the library's.
  std::string Cause(const std::string& LibraryCause) const;
  void Describe(const TAudioMetadata& Metadata);

  TPendingFile FPending;
  TOutputStream FStream;
  int FFormat;
  std::optional<TDither> FDither;                  // none for a float format
  std::optional<TIntegerSamples> FIntegerSamples;  // likewise
  int FChannels;
  SNDFILE* FFile = nullptr;
};
