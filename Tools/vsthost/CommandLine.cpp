#include "CommandLine.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "HelpText.h"
#include "InputTree.h"

namespace {

double Number(const std::string& Option, const std::string& Text, double Low, double High) {
  double Value = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  if (Error != std::errc() || End != Text.data() + Text.size() || !(Value >= Low && Value <= High))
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
std::string TakePlugin(std::vector<std::string>& Positional, std::size_t Own, const TDefaultPlugin& Default,
                       const std::string& Command) {
  if (Positional.size() != Own && Positional.size() != Own + 1)
    throw EUsageError("wrong number of arguments for " + Command + "; see vsthost " + Command + " --help");
  if (Positional.size() == Own) return Default.Path();
  const std::string Plugin = Positional.front();
  Positional.erase(Positional.begin());
  return Plugin;
}

// render IN OUT takes one input: a list of audio files (a shell's glob) is
// refused, rather than its first taken as the plug-in or its last as the output.
void RefuseFilesWithoutOutDir(const std::vector<std::string>& Positional) {
  if (Positional.size() < 3 || (Positional.size() == 3 && !NamesAudioFile(Positional[0]))) return;
  throw EUsageError("render IN OUT takes one input and one output, not " + std::to_string(Positional.size()) +
                    " files; to render several files, use --out-dir DIR");
}

// Sets a parameter, for every command that runs a plug-in.
template <class TState>
TOption<TState> SetOption() {
  return {"--set", "Name=Value",
          "sets a parameter to a value its display shows, with or without its unit (Attack=0.5ms, Output=-6dB, "
          "Ratio=4:1); Name=@0.25 sets the normalised value; may be given again",
          [](TState& S, const std::string& V) { S.Settings.push_back(ParseAssignment(V)); }};
}

// The options that set how a plug-in is run, for render and bench alike.
template <class TState>
std::vector<TOption<TState>> RunOptions() {
  return {SetOption<TState>(),
          {"--block", "N", "frames per block the plug-in processes (render: 512, bench: 64)",
           [](TState& S, const std::string& V) { S.BlockSize = Integer("--block", V, 1, 1 << 20); }},
          {"--precision", "32|64", "the plug-in's 32-bit (default) or 64-bit processing",
           [](TState& S, const std::string& V) { S.Precision = PrecisionNamed(V); }}};
}

template <class T>
std::vector<T> Joined(std::vector<T> First, const std::vector<T>& Second) {
  First.insert(First.end(), Second.begin(), Second.end());
  return First;
}

TInfoCommand FinishInfo(TInfoCommand& Command, std::vector<std::string>& Positional, const TDefaultPlugin& Default) {
  Command.PluginPath = TakePlugin(Positional, 0, Default, "info");
  return Command;
}

struct TRenderState : TRenderOptions {
  std::string OutDirectory;
  std::optional<int> Jobs;
  bool Recursive = false;
};

// With --out-dir the positionals are [PLUGIN] IN...: the plug-in is the first when it names a .so file.
TBatchOptions BatchFrom(const TRenderState& Render, const std::vector<std::string>& Positional,
                        const TDefaultPlugin& DefaultPlugin) {
  if (!Render.PlotPath.empty() || !Render.CsvPath.empty())
    throw EUsageError("--plot and --csv name one file; they cannot be used with --out-dir");
  TBatchOptions Batch{.Settings = Render,
                      .InputPaths = {},
                      .OutputDirectory = Render.OutDirectory,
                      .Jobs = Render.Jobs.value_or(0),
                      .Force = Render.Force,
                      .Json = Render.Json,
                      .Recursive = Render.Recursive,
                      .DryRun = Render.DryRun};
  const std::string First = Positional.empty() ? "" : Positional.front();
  const bool Plugin = First.size() > 3 && First.compare(First.size() - 3, 3, ".so") == 0;
  Batch.Settings.PluginPath = Plugin ? First : DefaultPlugin.Path();
  Batch.InputPaths.assign(Positional.begin() + (Plugin ? 1 : 0), Positional.end());
  if (Batch.InputPaths.empty()) throw EUsageError("no input files for render --out-dir; see vsthost render --help");
  return Batch;
}

// One target level at most, and one that the limiter leaves within reach.
void CheckTargets(const TRenderSettings& Settings) {
  if (!!Settings.TargetLoudness_LUFS + !!Settings.TargetPeak_dBFS + !!Settings.TargetRms_dBFS > 1)
    throw EUsageError("--target-lufs, --target-peak and --target-rms exclude each other; give one");
  if (Settings.TargetPeak_dBFS && Settings.TruePeakMax_dBTP && *Settings.TargetPeak_dBFS > *Settings.TruePeakMax_dBTP)
    throw EUsageError("--target-peak lies above --true-peak-max, which holds every sample under it");
}

TCommand FinishRender(TRenderState& State, std::vector<std::string>& Positional, const TDefaultPlugin& Default) {
  CheckTargets(State);
  if (!State.OutDirectory.empty()) return BatchFrom(State, Positional, Default);
  if (State.Jobs) throw EUsageError("--jobs needs --out-dir");
  if (State.Recursive) throw EUsageError("--recursive needs --out-dir");
  RefuseFilesWithoutOutDir(Positional);
  TRenderOptions Options = State;
  Options.PluginPath = TakePlugin(Positional, 2, Default, "render");
  Options.InputPath = Positional[0];
  Options.OutputPath = Positional[1];
  return Options;
}

TMeasureOptions FinishMeasure(TMeasureOptions& Options, std::vector<std::string>& Positional, const TDefaultPlugin&) {
  if (Positional.empty()) throw EUsageError("no files to measure; see vsthost measure --help");
  Options.InputPaths = Positional;
  return Options;
}

TBenchOptions FinishBench(TBenchOptions& Options, std::vector<std::string>& Positional, const TDefaultPlugin& Default) {
  Options.PluginPath = TakePlugin(Positional, 0, Default, "bench");
  return Options;
}

TEditOptions FinishEdit(TEditOptions& Options, std::vector<std::string>& Positional, const TDefaultPlugin& Default) {
  Options.PluginPath = TakePlugin(Positional, 0, Default, "edit");
  return Options;
}

TSubcommand<TCommand> InfoEntry() {
  return MakeSubcommand<TCommand, TInfoCommand>(
      {"info",
       "the plug-in's identity, channels, programs, parameters (name, display, label, value) and can-dos",
       {"[PLUGIN] [OPTIONS]"},
       "Lists what a host learns of the plug-in when it loads it; the names are those --set takes.",
       {"vsthost info", "vsthost info --json"},
       {}},
      {{"--json", "", "the same as JSON", [](TInfoCommand& C, const std::string&) { C.Json = true; }}}, FinishInfo);
}

TSubcommand<TCommand> RenderEntry() {
  using S = TRenderState;
  return MakeSubcommand<TCommand, S>(
      {"render",
       "levels audio files through the plug-in, measuring the loudness before and after",
       {"[PLUGIN] IN OUT [OPTIONS]", "[PLUGIN.so] IN... --out-dir DIR [OPTIONS but --plot, --csv]"},
       "IN is any file libsndfile reads (WAV, FLAC, AIFF, MP3, Ogg, Opus, ...), mono or stereo. OUT is .wav, "
       ".flac, .aif(f) or .ogg (Vorbis), in IN's word length, with its title, artist, ...; --out-dir keeps IN's "
       "container, writing a lossy one or one vsthost cannot write as FLAC. Integer words are TPDF-dithered. Every "
       "render "
       "measures IN and OUT as EBU R128 does: integrated loudness (LUFS), loudness range (LU), true peak (dBTP).\n"
       "No output replaces an input or another output; an existing file is replaced only with --force. An "
       "output is written only when all of it succeeded.",
       {"vsthost render speech.wav leveled.wav --set Ratio=4:1 --set Attack=0.5ms --set Release=200ms",
        "vsthost render speech.wav leveled.flac --target-lufs -16 --true-peak-max -1 --plot leveled.png",
        "vsthost render speech.wav music.wav --out-dir leveled --jobs 2 --set Input=12dB",
        "vsthost render --recursive episodes --out-dir leveled --target-lufs -16 --dry-run"},
       {}},
      Joined(RunOptions<S>(),
             {{"--target-lufs", "LUFS",
               "renders again with the plug-in's \"Output\" moved (or, for a plug-in without one, a gain of the "
               "host's after it) until OUT's integrated loudness is on LUFS",
               [](S& R, const std::string& V) { R.TargetLoudness_LUFS = Number("--target-lufs", V, -70, 0); }},
              {"--target-peak", "DBFS",
               "the same for OUT's sample peak, its largest sample in any channel (not --target-lufs)",
               [](S& R, const std::string& V) { R.TargetPeak_dBFS = Number("--target-peak", V, -70, 0); }},
              {"--target-rms", "DBFS",
               "the same for OUT's RMS level over all of it and every channel; a full-scale sine reads -3 dBFS "
               "(not --target-lufs)",
               [](S& R, const std::string& V) { R.TargetRms_dBFS = Number("--target-rms", V, -70, 0); }},
              {"--true-peak-max", "DBTP",
               "holds OUT's true peak at or under DBTP with a look-ahead true-peak limiter after the gain; a "
               "target is reached with it in place",
               [](S& R, const std::string& V) { R.TruePeakMax_dBTP = Number("--true-peak-max", V, -70, 20); }},
              {"--true-peak-check", "DBTP",
               "fails, writing nothing, when OUT's true peak (after --true-peak-max's limiter) would exceed DBTP",
               [](S& R, const std::string& V) { R.TruePeakCheck_dBTP = Number("--true-peak-check", V, -70, 20); }},
              {"--plot", "FILE.png", "draws the levels, the gain and the loudness of IN and OUT",
               [](S& R, const std::string& V) { R.PlotPath = V; }},
              {"--csv", "FILE.csv", "the same figures every 100 ms as CSV",
               [](S& R, const std::string& V) { R.CsvPath = V; }},
              {"--json", "", "the summary as JSON", [](S& R, const std::string&) { R.Json = true; }},
              {"--force", "", "replaces existing output files", [](S& R, const std::string&) { R.Force = true; }},
              {"--allow-non-finite", "", "renders an IN with NaN or infinite samples instead of failing",
               [](S& R, const std::string&) { R.AllowNonFinite = true; }},
              {"--format", "wav|flac|aiff|ogg", "the output's container (OUT's extension must agree)",
               [](S& R, const std::string& V) { R.OutputFormat.Container = ContainerFrom(V); }},
              {"--bits", "8|16|24|32|float|double", "the output's word (FLAC: 24 at most)",
               [](S& R, const std::string& V) { R.OutputFormat.Word = WordFrom(V); }},
              {"--out-dir", "DIR", "renders every IN into DIR under its own name",
               [](S& R, const std::string& V) { R.OutDirectory = V; }},
              {"--jobs", "N", "with --out-dir: files rendered at once (default: one per core)",
               [](S& R, const std::string& V) { R.Jobs = Integer("--jobs", V, 1, 1024); }},
              {"--recursive", "",
               "with --out-dir: an IN that is a folder gives every audio file under it, each rendered into the "
               "same path under DIR",
               [](S& R, const std::string&) { R.Recursive = true; }},
              {"--dry-run", "", "checks every file and prints what would be written where, writing nothing",
               [](S& R, const std::string&) { R.DryRun = true; }}}),
      FinishRender);
}

TSubcommand<TCommand> MeasureEntry() {
  using S = TMeasureOptions;
  return MakeSubcommand<TCommand, S>(
      {"measure",
       "measures audio files as render measures its input, writing nothing",
       {"FILE... [OPTIONS]"},
       "Gives each FILE's integrated loudness (LUFS), loudness range (LU) and true peak (dBTP) as EBU R128 "
       "measures them, the figures render gives of its input, with the sample peak and the RMS level of all "
       "channels (dBFS). Opens nothing for writing.",
       {"vsthost measure speech.wav music.wav", "vsthost measure episodes/*.wav --json"},
       {}},
      {{"--json", "", "the figures as JSON", [](S& M, const std::string&) { M.Json = true; }}}, FinishMeasure);
}

TSubcommand<TCommand> BenchEntry() {
  using S = TBenchOptions;
  return MakeSubcommand<TCommand, S>(
      {"bench",
       "times the plug-in's processing: nanoseconds per frame and the realtime factor",
       {"[PLUGIN] [OPTIONS]"},
       "Processes a generated signal in five runs and gives the median.",
       {"vsthost bench --seconds 1 --block 64"},
       {}},
      Joined(RunOptions<S>(),
             {{"--rate", "HZ", "the sample rate (default 44100)",
               [](S& B, const std::string& V) { B.SampleRate = Number("--rate", V, 1000, 1536000); }},
              {"--signal", "noise|sine|silence-after-loud",
               "what is processed (default noise); silence-after-loud times silence after as long a loud passage",
               [](S& B, const std::string& V) { B.Signal = BenchSignalNamed(V); }},
              {"--seconds", "N", "of audio per run (default 10)",
               [](S& B, const std::string& V) { B.Seconds = Number("--seconds", V, 0, 3600); }}}),
      FinishBench);
}

TSubcommand<TCommand> EditEntry() {
  using S = TEditOptions;
  return MakeSubcommand<TCommand, S>(
      {"edit",
       "shows the plug-in's editor, fed with a level-sweeping tone",
       {"[PLUGIN] [OPTIONS]"},
       "Shows the editor until its window is closed, for N seconds, or until the screenshot is taken. Then prints "
       "every parameter as --set arguments, shell-quoted, that give render the very same settings: each value as "
       "its display shows it where --set reads that back exactly, else normalised (Release=@0.5064511).",
       {"vsthost edit --set Ratio=4:1 --screenshot editor.png --after 500"},
       {}},
      {SetOption<S>(),
       {"--screenshot", "FILE.png", "takes a screenshot of the window and closes it",
        [](S& E, const std::string& V) { E.ScreenshotPath = V; }},
       {"--after", "MS", "milliseconds after opening that the screenshot is taken (default 1000)",
        [](S& E, const std::string& V) { E.ScreenshotAfter_ms = Number("--after", V, 0, 3600000); }},
       {"--seconds", "N", "closes the window after N seconds",
        [](S& E, const std::string& V) { E.Seconds = Number("--seconds", V, 0, 86400); }},
       {"--silence", "", "feeds silence instead of the tone", [](S& E, const std::string&) { E.Silence = true; }},
       {"--force", "", "replaces an existing screenshot", [](S& E, const std::string&) { E.Force = true; }}},
      FinishEdit);
}

const std::vector<TSubcommand<TCommand>>& Subcommands() {
  static const std::vector<TSubcommand<TCommand>> Table{InfoEntry(), RenderEntry(), MeasureEntry(), BenchEntry(),
                                                        EditEntry()};
  return Table;
}

std::vector<TSubcommandHelp> SubcommandHelps() {
  std::vector<TSubcommandHelp> Helps;
  for (const TSubcommand<TCommand>& Subcommand : Subcommands()) Helps.push_back(Subcommand.Help);
  return Helps;
}

const TSubcommand<TCommand>* SubcommandNamed(const std::string& Name) {
  for (const TSubcommand<TCommand>& Subcommand : Subcommands())
    if (Subcommand.Help.Name == Name) return &Subcommand;
  return nullptr;
}

// "help" alone or with a subcommand's name.
TPrintCommand Help(const std::vector<std::string>& Arguments, const TDefaultPlugin& DefaultPlugin) {
  if (Arguments.empty()) return {OverviewHelp(SubcommandHelps(), DefaultPlugin.Help())};
  const TSubcommand<TCommand>* Subcommand = SubcommandNamed(Arguments[0]);
  if (Arguments.size() > 1 || !Subcommand)
    throw EUsageError("help takes the name of a command, not \"" + Arguments.back() + "\"; see vsthost --help");
  return {SubcommandHelpText(Subcommand->Help)};
}

}  // namespace

TCommand ParseCommandLine(int Argc, const char* const* Argv, const TDefaultPlugin& DefaultPlugin) {
  const std::string Command = Argc > 1 ? Argv[1] : "";
  const std::vector<std::string> Arguments(Argv + std::min(Argc, 2), Argv + Argc);
  if (const TSubcommand<TCommand>* Subcommand = SubcommandNamed(Command)) {
    if (std::optional<TCommand> Parsed = Subcommand->Parse(Arguments, DefaultPlugin)) return *Parsed;
    return TPrintCommand{SubcommandHelpText(Subcommand->Help)};
  }
  if (Command == "--help" || Command == "-h" || Command == "help") return Help(Arguments, DefaultPlugin);
  if (Command == "--version") return TPrintCommand{std::string("vsthost ") + VSTHOST_VERSION + "\n"};
  throw EUsageError(Command.empty() ? "no command; see vsthost --help"
                                    : "unknown command \"" + Command + "\"; see vsthost --help");
}
