// The format an output is written in: its container and the word its samples
// are stored in.
//
// The container follows OUT's extension (.wav, .flac, .aif/.aiff, .ogg/.oga);
// a batch keeps the input's own container, or writes FLAC where vsthost does
// not write it (MP3, CAF, ...) or where it is lossy (MP3, Vorbis, Opus: not
// encoded again), --format choosing another. The word is the input's (16-bit
// stays 16-bit, float stays float) where the container holds it, else the
// container's widest (float in WAV and AIFF, 24-bit in FLAC); --bits chooses
// another. Ogg is written as Vorbis, which has no word.
#pragma once

#include <optional>
#include <string>

enum class TContainer { Wav, Flac, Aiff, Ogg };
enum class TWord { Int8, Int16, Int24, Int32, Float, Double };

// What --format and --bits ask for; empty: as the input.
struct TFormatRequest {
  std::optional<TContainer> Container;
  std::optional<TWord> Word;
};

// The names --format and --bits take; nullopt for another.
std::optional<TContainer> ContainerNamed(const std::string& Name);
std::optional<TWord> WordNamed(const std::string& Name);
// The names they take for a container and a word.
const char* ContainerName(TContainer Container);
const char* WordName(TWord Word);
extern const char kContainerNames[];  // "wav, flac, aiff or ogg"
extern const char kWordNames[];

struct TOutputFormat {
  int Format = 0;       // libsndfile's major format and subtype
  int IntegerBits = 0;  // 0: float samples (or Vorbis)
  std::string Name;     // "FLAC 24-bit"
};

// The output format for OUT at Path of an input in InputFormat (libsndfile's
// code); throws EHostError for an extension of no container vsthost writes,
// one other than --format's, or a word the container cannot hold.
TOutputFormat OutputFormatFor(const std::string& Path, int InputFormat, const TFormatRequest& Request);
// The checks of OutputFormatFor that need no input; throws EHostError.
void CheckOutputPath(const std::string& Path, const TFormatRequest& Request);

// A batch's output file name for an input: the input's name, its extension
// changed when the output's container is another; Note says why, empty when
// the container is the input's.
struct TOutputName {
  std::string Name, Note;
};
TOutputName BatchOutputName(const std::string& InputName, int InputFormat, const TFormatRequest& Request);
