#include "CommandLine.h"

#include <sndfile.h>
#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

const char kUsage[] =
    "usage: vsthost info   [PLUGIN] [--json]\n"
    "       vsthost render [PLUGIN] IN OUT [--set Name=Value]... [--block N] [--precision 32|64]\n"
    "                      [--plot FILE.png] [--csv FILE.csv] [--json]\n"
    "                      [--target-lufs LUFS [--true-peak-max DBTP]] [--force] [--allow-non-finite]\n"
    "                      [--format FORMAT] [--bits BITS]\n"
    "       vsthost render [PLUGIN.so] IN... --out-dir DIR [--jobs N] [the options above but --plot, --csv]\n"
    "       vsthost bench  [PLUGIN] [--set Name=Value]... [--rate HZ] [--block N] [--precision 32|64]\n"
    "                      [--signal noise|sine|silence-after-loud] [--seconds N]\n"
    "       vsthost edit   [PLUGIN] [--screenshot FILE.png] [--after MS] [--seconds N] [--silence]\n"
    "                      [--force]\n"
    "\n"
    "PLUGIN defaults to the built Ombrel Leveling Amplifier. --set Name=Value sets a parameter\n"
    "to the value its display shows (Ratio=4, Attack=0.5); Name=@0.25 sets the normalised value.\n"
    "IN is any file libsndfile reads (WAV, FLAC, AIFF, MP3, Ogg, Opus, ...), mono or stereo.\n"
    "OUT is .wav, .flac, .aif(f) or .ogg, in IN's word length, with its title, artist, ...;\n"
    "--out-dir keeps IN's container, writing a lossy one or one vsthost cannot write as FLAC.\n"
    "--format wav|flac|aiff|ogg chooses the container (OUT's extension must agree); ogg is Vorbis.\n"
    "--bits 8|16|24|32|float|double chooses the word (FLAC: 24 at most); integers are TPDF-dithered.\n"
    "render measures the loudness of IN and OUT (EBU R128: integrated LUFS, range LU, true peak dBTP).\n"
    "--target-lufs renders again with the plug-in's \"Output\" set so that OUT lands on that loudness;\n"
    "--true-peak-max fails, writing nothing, when OUT's true peak would exceed it.\n"
    "An IN with NaN or infinite samples fails, writing nothing, unless --allow-non-finite is given.\n"
    "--out-dir renders every IN into DIR under its own name on N threads (default: one per core).\n"
    "No output replaces an input or another output; an existing file is replaced only with --force.\n"
    "edit shows the editor fed with a level-sweeping tone (or silence) until the window is closed,\n"
    "for N seconds, or until the screenshot is taken MS milliseconds after opening (default 1000).\n";

namespace {

struct TOption {
  bool TakesValue;
  std::function<void(const std::string&)> Set;
};
using TOptions = std::map<std::string, TOption>;

// Walks the arguments after the command: options through their setters,
// everything else into the positional list.
std::vector<std::string> Walk(int Argc, const char* const* Argv, const TOptions& Options) {
  std::vector<std::string> Positional;
  for (int I = 2; I < Argc; ++I) {
    const std::string Argument = Argv[I];
    if (Argument.rfind("--", 0) != 0) {
      Positional.push_back(Argument);
      continue;
    }
    const std::size_t Equals = Argument.find('=');
    const std::string Name = Argument.substr(0, Equals);
    const auto Option = Options.find(Name);
    if (Option == Options.end()) throw EUsageError("unknown option " + Name + " for " + Argv[1]);
    if (!Option->second.TakesValue) {
      if (Equals != std::string::npos) throw EUsageError(Name + " takes no value");
      Option->second.Set("");
    } else if (Equals != std::string::npos) {
      Option->second.Set(Argument.substr(Equals + 1));
    } else if (I + 1 < Argc) {
      Option->second.Set(Argv[++I]);
    } else {
      throw EUsageError(Name + " needs a value");
    }
  }
  return Positional;
}

double Number(const std::string& Option, const std::string& Text, double Low, double High) {
  char* End = nullptr;
  const double Value = std::strtod(Text.c_str(), &End);
  if (Text.empty() || *End != '\0' || !(Value >= Low && Value <= High))
    throw EUsageError(Option + " expects a number from " + std::to_string(static_cast<long long>(Low)) + " to " +
                      std::to_string(static_cast<long long>(High)) + ", not \"" + Text + "\"");
  return Value;
}

int Integer(const std::string& Option, const std::string& Text, int Low, int High) {
  const double Value = Number(Option, Text, Low, High);
  if (Value != std::floor(Value)) throw EUsageError(Option + " expects a whole number, not \"" + Text + "\"");
  return static_cast<int>(Value);
}

TPrecision PrecisionNamed(const std::string& Text) {
  if (Text == "32") return TPrecision::Single;
  if (Text == "64") return TPrecision::Double;
  throw EUsageError("--precision expects 32 or 64, not \"" + Text + "\"");
}

TContainer ContainerFrom(const std::string& Text) {
  if (const auto Container = ContainerNamed(Text)) return *Container;
  throw EUsageError(std::string("--format expects ") + kContainerNames + ", not \"" + Text + "\"");
}

TWord WordFrom(const std::string& Text) {
  if (const auto Word = WordNamed(Text)) return *Word;
  throw EUsageError(std::string("--bits expects ") + kWordNames + ", not \"" + Text + "\"");
}

// The plug-in path is the first positional when there is one more than the
// command's own positionals, else the default.
std::string TakePlugin(std::vector<std::string>& Positional, std::size_t Own, const std::string& Default,
                       const std::string& Command) {
  if (Positional.size() != Own && Positional.size() != Own + 1)
    throw EUsageError("wrong number of arguments for " + Command + "; see vsthost --help");
  if (Positional.size() == Own) return Default;
  const std::string Plugin = Positional.front();
  Positional.erase(Positional.begin());
  return Plugin;
}

// Whether a path names an audio file by its extension, in any format libsndfile knows.
bool NamesAudioFile(const std::string& Path) {
  const std::string Extension = std::filesystem::path(Path).extension().string();
  if (Extension.size() < 2) return false;
  int Count = 0;
  sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &Count, sizeof Count);
  for (int I = 0; I < Count; ++I) {
    SF_FORMAT_INFO Info{};
    Info.format = I;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &Info, sizeof Info);
    if (strcasecmp(Extension.c_str() + 1, Info.extension) == 0) return true;
  }
  for (const char* Other : {".aif", ".mp3", ".ogg", ".opus"})  // names libsndfile's table does not give
    if (strcasecmp(Extension.c_str(), Other) == 0) return true;
  return false;
}

// render IN OUT takes one input: a list of audio files (a shell's glob) is
// refused, rather than its first taken as the plug-in or its last as the output.
void RefuseFilesWithoutOutDir(const std::vector<std::string>& Positional) {
  if (Positional.size() < 3 || (Positional.size() == 3 && !NamesAudioFile(Positional[0]))) return;
  throw EUsageError("render IN OUT takes one input and one output, not " + std::to_string(Positional.size()) +
                    " files; to render several files, use --out-dir DIR");
}

TInfoCommand ParseInfo(int Argc, const char* const* Argv, const std::string& DefaultPlugin) {
  TInfoCommand Command;
  std::vector<std::string> Positional = Walk(Argc, Argv, {{"--json", {false, [&](auto&) { Command.Json = true; }}}});
  Command.PluginPath = TakePlugin(Positional, 0, DefaultPlugin, "info");
  return Command;
}

// With --out-dir the positionals are [PLUGIN] IN...: the plug-in is the first when it names a .so file.
TBatchOptions BatchFrom(const TRenderOptions& Render, const std::string& OutDirectory, int Jobs,
                        const std::vector<std::string>& Positional, const std::string& DefaultPlugin) {
  if (!Render.PlotPath.empty() || !Render.CsvPath.empty())
    throw EUsageError("--plot and --csv name one file; they cannot be used with --out-dir");
  TBatchOptions Batch{Render, {}, OutDirectory, Jobs, Render.Force, Render.Json};
  const std::string First = Positional.empty() ? "" : Positional.front();
  const bool Plugin = First.size() > 3 && First.compare(First.size() - 3, 3, ".so") == 0;
  Batch.Settings.PluginPath = Plugin ? First : DefaultPlugin;
  Batch.InputPaths.assign(Positional.begin() + (Plugin ? 1 : 0), Positional.end());
  if (Batch.InputPaths.empty()) throw EUsageError("no input files for render --out-dir; see vsthost --help");
  return Batch;
}

TCommand ParseRender(int Argc, const char* const* Argv, const std::string& DefaultPlugin) {
  TRenderOptions Options;
  std::string OutDirectory;
  std::optional<int> Jobs;
  std::vector<std::string> Positional =
      Walk(Argc, Argv,
           {{"--set", {true, [&](const std::string& V) { Options.Settings.push_back(ParseAssignment(V)); }}},
            {"--block", {true, [&](const std::string& V) { Options.BlockSize = Integer("--block", V, 1, 1 << 20); }}},
            {"--precision", {true, [&](const std::string& V) { Options.Precision = PrecisionNamed(V); }}},
            {"--plot", {true, [&](const std::string& V) { Options.PlotPath = V; }}},
            {"--csv", {true, [&](const std::string& V) { Options.CsvPath = V; }}},
            {"--json", {false, [&](auto&) { Options.Json = true; }}},
            {"--force", {false, [&](auto&) { Options.Force = true; }}},
            {"--allow-non-finite", {false, [&](auto&) { Options.AllowNonFinite = true; }}},
            {"--target-lufs",
             {true, [&](const std::string& V) { Options.TargetLoudness_LUFS = Number("--target-lufs", V, -70, 0); }}},
            {"--true-peak-max",
             {true, [&](const std::string& V) { Options.TruePeakMax_dBTP = Number("--true-peak-max", V, -70, 20); }}},
            {"--format", {true, [&](const std::string& V) { Options.OutputFormat.Container = ContainerFrom(V); }}},
            {"--bits", {true, [&](const std::string& V) { Options.OutputFormat.Word = WordFrom(V); }}},
            {"--out-dir", {true, [&](const std::string& V) { OutDirectory = V; }}},
            {"--jobs", {true, [&](const std::string& V) { Jobs = Integer("--jobs", V, 1, 1024); }}}});
  if (!OutDirectory.empty()) return BatchFrom(Options, OutDirectory, Jobs.value_or(0), Positional, DefaultPlugin);
  if (Jobs) throw EUsageError("--jobs needs --out-dir");
  RefuseFilesWithoutOutDir(Positional);
  Options.PluginPath = TakePlugin(Positional, 2, DefaultPlugin, "render");
  Options.InputPath = Positional[0];
  Options.OutputPath = Positional[1];
  return Options;
}

TBenchOptions ParseBench(int Argc, const char* const* Argv, const std::string& DefaultPlugin) {
  TBenchOptions Options;
  std::vector<std::string> Positional =
      Walk(Argc, Argv,
           {{"--set", {true, [&](const std::string& V) { Options.Settings.push_back(ParseAssignment(V)); }}},
            {"--rate", {true, [&](const std::string& V) { Options.SampleRate = Number("--rate", V, 1000, 1536000); }}},
            {"--block", {true, [&](const std::string& V) { Options.BlockSize = Integer("--block", V, 1, 1 << 20); }}},
            {"--precision", {true, [&](const std::string& V) { Options.Precision = PrecisionNamed(V); }}},
            {"--signal", {true, [&](const std::string& V) { Options.Signal = BenchSignalNamed(V); }}},
            {"--seconds", {true, [&](const std::string& V) { Options.Seconds = Number("--seconds", V, 0, 3600); }}}});
  Options.PluginPath = TakePlugin(Positional, 0, DefaultPlugin, "bench");
  return Options;
}

TEditOptions ParseEdit(int Argc, const char* const* Argv, const std::string& DefaultPlugin) {
  TEditOptions Options;
  std::vector<std::string> Positional =
      Walk(Argc, Argv,
           {{"--screenshot", {true, [&](const std::string& V) { Options.ScreenshotPath = V; }}},
            {"--after",
             {true, [&](const std::string& V) { Options.ScreenshotAfter_ms = Number("--after", V, 0, 3600000); }}},
            {"--seconds", {true, [&](const std::string& V) { Options.Seconds = Number("--seconds", V, 0, 86400); }}},
            {"--silence", {false, [&](auto&) { Options.Silence = true; }}},
            {"--force", {false, [&](auto&) { Options.Force = true; }}}});
  Options.PluginPath = TakePlugin(Positional, 0, DefaultPlugin, "edit");
  return Options;
}

}  // namespace

TCommand ParseCommandLine(int Argc, const char* const* Argv, const std::string& DefaultPlugin) {
  const std::string Command = Argc > 1 ? Argv[1] : "";
  if (Command == "info") return ParseInfo(Argc, Argv, DefaultPlugin);
  if (Command == "render") return ParseRender(Argc, Argv, DefaultPlugin);
  if (Command == "bench") return ParseBench(Argc, Argv, DefaultPlugin);
  if (Command == "edit") return ParseEdit(Argc, Argv, DefaultPlugin);
  if (Command == "--help" || Command == "-h" || Command == "help") return THelpCommand{};
  throw EUsageError(Command.empty() ? "no command; see vsthost --help"
                                    : "unknown command \"" + Command + "\"; see vsthost --help");
}
