// Audio files through libsndfile, read and written a block at a time as
// interleaved 64-bit samples.
//
// Output formats follow the extension: .wav 32-bit float, .aif/.aiff 32-bit
// float (AIFF-C), .flac 24-bit integer (FLAC has no float; samples beyond
// full scale are clipped, TIntegerSamples).
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <optional>
#include <string>

#include "IntegerSamples.h"
#include "OutputStream.h"
#include "PendingFile.h"

struct TAudioFormat {
  int SampleRate = 0;
  int Channels = 0;
  std::int64_t Frames = 0;  // as the header declares them; 0 when it does not say (a stream cut short)
};

class TAudioReader {
 public:
  // Throws EHostError for a missing, unreadable or unknown file.
  explicit TAudioReader(const std::string& Path);
  ~TAudioReader();
  TAudioReader(const TAudioReader&) = delete;
  TAudioReader& operator=(const TAudioReader&) = delete;

  const TAudioFormat& Format() const { return FFormat; }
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
};

class TAudioWriter {
 public:
  // Writes into a pending file beside Path; throws EHostError for an
  // extension of no supported format.
  TAudioWriter(const std::string& Path, int SampleRate, int Channels);
  ~TAudioWriter();
  TAudioWriter(const TAudioWriter&) = delete;
  TAudioWriter& operator=(const TAudioWriter&) = delete;

  // Writes a block as the file holds it, leaving those values in Buffer (an
  // integer format rounds and clips); returns how many samples were clipped.
  // Throws EHostError naming the file and the cause.
  std::int64_t Write(double* Buffer, std::int64_t Frames);
  // Completes the file and puts it in place; throws EHostError as Write does.
  void Commit();

 private:
  // The cause of a failed write or close: the file's own error (errno), else the library's.
  std::string Cause(const std::string& LibraryCause) const;

  TPendingFile FPending;
  TOutputStream FStream;
  std::optional<TIntegerSamples> FIntegerSamples;  // none for a float format
  int FChannels;
  SNDFILE* FFile = nullptr;
};

// The libsndfile format for an output path; throws EHostError for an
// unsupported extension.
int OutputFormatFor(const std::string& Path);
