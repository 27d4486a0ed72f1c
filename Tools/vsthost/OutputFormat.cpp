#include "OutputFormat.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <vector>

#include "Host/HostError.h"

const char kContainerNames[] = "wav, flac, aiff or ogg";
const char kWordNames[] = "8, 16, 24, 32, float or double";

namespace {

struct TContainerEntry {
  TContainer Container;
  const char* Name;   // as --format takes it
  const char* Label;  // as the summary says it
  int Major;
  std::vector<std::string> Extensions;  // the first for a name vsthost gives
  std::vector<TWord> Words;             // the last for an input's word it cannot hold; none: Vorbis
};

const std::vector<TWord> kEveryWord = {TWord::Int8,  TWord::Int16,  TWord::Int24,
                                       TWord::Int32, TWord::Double, TWord::Float};

// WAV is written as WAVE_FORMAT_EXTENSIBLE, whose channel mask tells readers
// (ffmpeg) the layout instead of leaving them to guess it.
const std::array<TContainerEntry, 4> kContainers = {{
    {TContainer::Wav, "wav", "WAV", SF_FORMAT_WAVEX, {".wav"}, kEveryWord},
    {TContainer::Flac, "flac", "FLAC", SF_FORMAT_FLAC, {".flac"}, {TWord::Int8, TWord::Int16, TWord::Int24}},
    {TContainer::Aiff, "aiff", "AIFF", SF_FORMAT_AIFF, {".aiff", ".aif"}, kEveryWord},
    {TContainer::Ogg, "ogg", "Ogg Vorbis", SF_FORMAT_OGG, {".ogg", ".oga"}, {}},
}};

struct TWordEntry {
  TWord Word;
  const char* Name;  // as --bits takes it
  const char* Label;
  int Subtype, Bits;  // Bits 0: float
};

const std::array<TWordEntry, 6> kWords = {{
    {TWord::Int8, "8", "8-bit", SF_FORMAT_PCM_S8, 8},
    {TWord::Int16, "16", "16-bit", SF_FORMAT_PCM_16, 16},
    {TWord::Int24, "24", "24-bit", SF_FORMAT_PCM_24, 24},
    {TWord::Int32, "32", "32-bit", SF_FORMAT_PCM_32, 32},
    {TWord::Float, "float", "32-bit float", SF_FORMAT_FLOAT, 0},
    {TWord::Double, "double", "64-bit float", SF_FORMAT_DOUBLE, 0},
}};

const TContainerEntry& EntryOf(TContainer Container) {
  return *std::find_if(kContainers.begin(), kContainers.end(), [&](auto& E) { return E.Container == Container; });
}

const TWordEntry& EntryOf(TWord Word) {
  return *std::find_if(kWords.begin(), kWords.end(), [&](auto& E) { return E.Word == Word; });
}

std::string LowerExtension(const std::string& Path) {
  std::string Extension = std::filesystem::path(Path).extension().string();
  for (char& C : Extension) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Extension;
}

std::optional<TContainer> ContainerOfExtension(const std::string& Path) {
  const std::string Extension = LowerExtension(Path);
  for (const TContainerEntry& E : kContainers)
    if (std::find(E.Extensions.begin(), E.Extensions.end(), Extension) != E.Extensions.end()) return E.Container;
  return std::nullopt;
}

// The input's word; none for lossy or companded samples (MP3, Vorbis, A-law, ADPCM).
std::optional<TWord> WordOf(int InputFormat) {
  switch (InputFormat & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: return TWord::Int8;
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_ALAC_16: return TWord::Int16;
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_ALAC_20:
    case SF_FORMAT_ALAC_24: return TWord::Int24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_ALAC_32: return TWord::Int32;
    case SF_FORMAT_FLOAT: return TWord::Float;
    case SF_FORMAT_DOUBLE: return TWord::Double;
    default: return std::nullopt;
  }
}

// The name of a lossy input's coding; empty for a lossless one.
std::string LossyCoding(int InputFormat) {
  switch (InputFormat & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II: return "MPEG audio";
    case SF_FORMAT_MPEG_LAYER_III: return "MP3";
    case SF_FORMAT_VORBIS: return "Vorbis";
    case SF_FORMAT_OPUS: return "Opus";
    default: return "";
  }
}

std::optional<TContainer> ContainerOf(int InputFormat) {
  const int Major = InputFormat & SF_FORMAT_TYPEMASK;
  if (Major == SF_FORMAT_WAV) return TContainer::Wav;
  for (const TContainerEntry& E : kContainers)
    if (E.Major == Major) return E.Container;
  return std::nullopt;
}

std::string MajorName(int InputFormat) {
  SF_FORMAT_INFO Info{};
  Info.format = InputFormat & SF_FORMAT_TYPEMASK;
  sf_command(nullptr, SFC_GET_FORMAT_INFO, &Info, sizeof Info);
  return Info.name ? Info.name : "this format";
}

std::string WordList(const TContainerEntry& Container) {
  std::string List;
  for (std::size_t I = 0; I < Container.Words.size(); ++I)
    List += std::string(I == 0                            ? ""
                        : I + 1 == Container.Words.size() ? " or "
                                                          : ", ") +
            EntryOf(Container.Words[I]).Name;
  return List;
}

TWord WordIn(const TContainerEntry& Container, int InputFormat, const TFormatRequest& Request) {
  const auto Holds = [&](TWord W) {
    return std::find(Container.Words.begin(), Container.Words.end(), W) != Container.Words.end();
  };
  if (Request.Word && !Holds(*Request.Word))
    throw EHostError(std::string(Container.Label) + " holds --bits " + WordList(Container) + ", not " +
                     EntryOf(*Request.Word).Name + "; choose another --bits or --format");
  const std::optional<TWord> Word = Request.Word ? Request.Word : WordOf(InputFormat);
  return Word && Holds(*Word) ? *Word : Container.Words.back();
}

TOutputFormat FormatIn(TContainer Container, int InputFormat, const TFormatRequest& Request) {
  const TContainerEntry& C = EntryOf(Container);
  if (C.Words.empty()) {
    if (Request.Word) throw EHostError(std::string(C.Label) + " has no word length; --bits does not apply");
    return {C.Major | SF_FORMAT_VORBIS, 0, C.Label};
  }
  const TWordEntry& W = EntryOf(WordIn(C, InputFormat, Request));
  const int Subtype = W.Word == TWord::Int8 && Container == TContainer::Wav ? SF_FORMAT_PCM_U8 : W.Subtype;
  return {C.Major | Subtype, W.Bits, std::string(C.Label) + " " + W.Label};
}

TContainer ContainerOfPath(const std::string& Path, const TFormatRequest& Request) {
  const std::optional<TContainer> Named = ContainerOfExtension(Path);
  if (!Named)
    throw EHostError("unsupported output format \"" + LowerExtension(Path) + "\" for " + Path +
                     "; use .wav, .flac, .aif, .aiff, .ogg or .oga");
  if (Request.Container && *Request.Container != *Named)
    throw EHostError(Path + " names " + EntryOf(*Named).Label + " but --format asks for " +
                     EntryOf(*Request.Container).Name);
  return *Named;
}

}  // namespace

std::optional<TContainer> ContainerNamed(const std::string& Name) {
  for (const TContainerEntry& E : kContainers)
    if (Name == E.Name) return E.Container;
  return std::nullopt;
}

std::optional<TWord> WordNamed(const std::string& Name) {
  for (const TWordEntry& E : kWords)
    if (Name == E.Name) return E.Word;
  return std::nullopt;
}

const char* ContainerName(TContainer Container) { return EntryOf(Container).Name; }

const char* WordName(TWord Word) { return EntryOf(Word).Name; }

void CheckOutputPath(const std::string& Path, const TFormatRequest& Request) { ContainerOfPath(Path, Request); }

TOutputFormat OutputFormatFor(const std::string& Path, int InputFormat, const TFormatRequest& Request) {
  return FormatIn(ContainerOfPath(Path, Request), InputFormat, Request);
}

TOutputName BatchOutputName(const std::string& InputName, int InputFormat, const TFormatRequest& Request) {
  const std::string Lossy = LossyCoding(InputFormat);
  const std::optional<TContainer> Own = Lossy.empty() ? ContainerOf(InputFormat) : std::nullopt;
  const TContainer Container = Request.Container.value_or(Own.value_or(TContainer::Flac));
  const TOutputFormat Format = FormatIn(Container, InputFormat, Request);
  std::filesystem::path Name(InputName);
  if (ContainerOfExtension(InputName) != Container) Name.replace_extension(EntryOf(Container).Extensions.front());
  if (Request.Container || Own == Container) return {Name.string(), ""};
  const std::string Why =
      Lossy.empty() ? "vsthost does not write " + MajorName(InputFormat) : Lossy + " is lossy and is not encoded again";
  return {Name.string(), "written as " + Name.string() + " (" + Format.Name + "): " + Why};
}
