#include "CommandLine.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <vector>

const char kUsage[] =
    "usage: vsthost info   [PLUGIN] [--json]\n"
    "       vsthost render [PLUGIN] IN OUT [--set Name=Value]... [--block N] [--precision 32|64]\n"
    "                      [--plot FILE.png] [--csv FILE.csv] [--json]\n"
    "                      [--target-lufs LUFS [--true-peak-max DBTP]]\n"
    "       vsthost render [PLUGIN.so] IN... --out-dir DIR [--jobs N] [the options above but --plot, --csv]\n"
    "       vsthost bench  [PLUGIN] [--rate HZ] [--block N] [--precision 32|64]\n"
    "                      [--signal noise|sine|silence-after-loud] [--seconds N]\n"
    "       vsthost edit   [PLUGIN] [--screenshot FILE.png] [--after MS] [--seconds N] [--silence]\n"
    "\n"
    "PLUGIN defaults to the built Ombrel Leveling Amplifier. --set Name=Value sets a parameter\n"
    "to the value its display shows (Ratio=4, Attack=0.5); Name=@0.25 sets the normalised value.\n"
    "IN and OUT are WAV, FLAC or AIFF, mono or stereo; OUT's format follows its extension.\n"
    "render measures the loudness of IN and OUT (EBU R128: integrated LUFS, range LU, true peak dBTP).\n"
    "--target-lufs renders again with the plug-in's \"Output\" set so that OUT lands on that loudness;\n"
    "--true-peak-max fails, writing nothing, when OUT's true peak would exceed it.\n"
    "--out-dir renders every IN into DIR under its own name on N threads (default: one per core).\n"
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
  std::vector<std::string> positional;
  for (int i = 2; i < Argc; ++i) {
    const std::string argument = Argv[i];
    if (argument.rfind("--", 0) != 0) {
      positional.push_back(argument);
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const auto option = Options.find(name);
    if (option == Options.end()) throw EUsageError("unknown option " + name + " for " + Argv[1]);
    if (!option->second.TakesValue) {
      if (equals != std::string::npos) throw EUsageError(name + " takes no value");
      option->second.Set("");
    } else if (equals != std::string::npos) {
      option->second.Set(argument.substr(equals + 1));
    } else if (i + 1 < Argc) {
      option->second.Set(Argv[++i]);
    } else {
      throw EUsageError(name + " needs a value");
    }
  }
  return positional;
}

double Number(const std::string& Option, const std::string& Text, double Low, double High) {
  char* end = nullptr;
  const double value = std::strtod(Text.c_str(), &end);
  if (Text.empty() || *end != '\0' || !(value >= Low && value <= High))
    throw EUsageError(Option + " expects a number from " + std::to_string(static_cast<long long>(Low)) + " to " +
                      std::to_string(static_cast<long long>(High)) + ", not \"" + Text + "\"");
  return value;
}

int Integer(const std::string& Option, const std::string& Text, int Low, int High) {
  const double value = Number(Option, Text, Low, High);
  if (value != std::floor(value)) throw EUsageError(Option + " expects a whole number, not \"" + Text + "\"");
  return static_cast<int>(value);
}

TPrecision PrecisionNamed(const std::string& Text) {
  if (Text == "32") return TPrecision::Single;
  if (Text == "64") return TPrecision::Double;
  throw EUsageError("--precision expects 32 or 64, not \"" + Text + "\"");
}

// The plug-in path is the first positional when there is one more than the
// command's own positionals, else the default.
std::string TakePlugin(std::vector<std::string>& Positional, std::size_t Own, const std::string& Default,
                       const std::string& Command) {
  if (Positional.size() != Own && Positional.size() != Own + 1)
    throw EUsageError("wrong number of arguments for " + Command + "; see vsthost --help");
  if (Positional.size() == Own) return Default;
  const std::string plugin = Positional.front();
  Positional.erase(Positional.begin());
  return plugin;
}

TInfoCommand ParseInfo(int Argc, const char* const* Argv, const std::string& DefaultPlugin) {
  TInfoCommand command;
  std::vector<std::string> positional = Walk(Argc, Argv, {{"--json", {false, [&](auto&) { command.Json = true; }}}});
  command.PluginPath = TakePlugin(positional, 0, DefaultPlugin, "info");
  return command;
}

// With --out-dir the positionals are [PLUGIN] IN...: the plug-in is the first when it names a .so file.
TBatchOptions BatchFrom(const TRenderOptions& Render, const std::string& OutDirectory, int Jobs,
                        const std::vector<std::string>& Positional, const std::string& DefaultPlugin) {
  if (!Render.PlotPath.empty() || !Render.CsvPath.empty())
    throw EUsageError("--plot and --csv name one file; they cannot be used with --out-dir");
  TBatchOptions batch{Render, {}, OutDirectory, Jobs, Render.Json};
  const std::string first = Positional.empty() ? "" : Positional.front();
  const bool plugin = first.size() > 3 && first.compare(first.size() - 3, 3, ".so") == 0;
  batch.Settings.PluginPath = plugin ? first : DefaultPlugin;
  batch.InputPaths.assign(Positional.begin() + (plugin ? 1 : 0), Positional.end());
  if (batch.InputPaths.empty()) throw EUsageError("no input files for render --out-dir; see vsthost --help");
  return batch;
}

TCommand ParseRender(int Argc, const char* const* Argv, const std::string& DefaultPlugin) {
  TRenderOptions options;
  std::string outDirectory;
  std::optional<int> jobs;
  std::vector<std::string> positional =
      Walk(Argc, Argv,
           {{"--set", {true, [&](const std::string& v) { options.Settings.push_back(ParseAssignment(v)); }}},
            {"--block", {true, [&](const std::string& v) { options.BlockSize = Integer("--block", v, 1, 1 << 20); }}},
            {"--precision", {true, [&](const std::string& v) { options.Precision = PrecisionNamed(v); }}},
            {"--plot", {true, [&](const std::string& v) { options.PlotPath = v; }}},
            {"--csv", {true, [&](const std::string& v) { options.CsvPath = v; }}},
            {"--json", {false, [&](auto&) { options.Json = true; }}},
            {"--target-lufs",
             {true, [&](const std::string& v) { options.TargetLoudness_LUFS = Number("--target-lufs", v, -70, 0); }}},
            {"--true-peak-max",
             {true, [&](const std::string& v) { options.TruePeakMax_dBTP = Number("--true-peak-max", v, -70, 20); }}},
            {"--out-dir", {true, [&](const std::string& v) { outDirectory = v; }}},
            {"--jobs", {true, [&](const std::string& v) { jobs = Integer("--jobs", v, 1, 1024); }}}});
  if (!outDirectory.empty()) return BatchFrom(options, outDirectory, jobs.value_or(0), positional, DefaultPlugin);
  if (jobs) throw EUsageError("--jobs needs --out-dir");
  options.PluginPath = TakePlugin(positional, 2, DefaultPlugin, "render");
  options.InputPath = positional[0];
  options.OutputPath = positional[1];
  return options;
}

TBenchOptions ParseBench(int Argc, const char* const* Argv, const std::string& DefaultPlugin) {
  TBenchOptions options;
  std::vector<std::string> positional =
      Walk(Argc, Argv,
           {{"--rate", {true, [&](const std::string& v) { options.SampleRate = Number("--rate", v, 1000, 1536000); }}},
            {"--block", {true, [&](const std::string& v) { options.BlockSize = Integer("--block", v, 1, 1 << 20); }}},
            {"--precision", {true, [&](const std::string& v) { options.Precision = PrecisionNamed(v); }}},
            {"--signal", {true, [&](const std::string& v) { options.Signal = BenchSignalNamed(v); }}},
            {"--seconds", {true, [&](const std::string& v) { options.Seconds = Number("--seconds", v, 0, 3600); }}}});
  options.PluginPath = TakePlugin(positional, 0, DefaultPlugin, "bench");
  return options;
}

TEditOptions ParseEdit(int Argc, const char* const* Argv, const std::string& DefaultPlugin) {
  TEditOptions options;
  std::vector<std::string> positional =
      Walk(Argc, Argv,
           {{"--screenshot", {true, [&](const std::string& v) { options.ScreenshotPath = v; }}},
            {"--after",
             {true, [&](const std::string& v) { options.ScreenshotAfter_ms = Number("--after", v, 0, 3600000); }}},
            {"--seconds", {true, [&](const std::string& v) { options.Seconds = Number("--seconds", v, 0, 86400); }}},
            {"--silence", {false, [&](auto&) { options.Silence = true; }}}});
  options.PluginPath = TakePlugin(positional, 0, DefaultPlugin, "edit");
  return options;
}

}  // namespace

TCommand ParseCommandLine(int Argc, const char* const* Argv, const std::string& DefaultPlugin) {
  const std::string command = Argc > 1 ? Argv[1] : "";
  if (command == "info") return ParseInfo(Argc, Argv, DefaultPlugin);
  if (command == "render") return ParseRender(Argc, Argv, DefaultPlugin);
  if (command == "bench") return ParseBench(Argc, Argv, DefaultPlugin);
  if (command == "edit") return ParseEdit(Argc, Argv, DefaultPlugin);
  if (command == "--help" || command == "-h" || command == "help") return THelpCommand{};
  throw EUsageError(command.empty() ? "no command; see vsthost --help"
                                    : "unknown command \"" + command + "\"; see vsthost --help");
}
