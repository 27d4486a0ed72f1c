#include "HelpText.h"

#include <sstream>

namespace {

constexpr std::size_t kWidth = 100;         // of a wrapped line
constexpr std::size_t kOptionColumn = 26;   // where an option's help starts
constexpr std::size_t kCommandColumn = 10;  // where a command's summary starts

const char kExitStatus[] =
    "Exit status: 0 when all is done; 1 when the command failed (with --out-dir or measure: when any file "
    "failed); 2 when the command line is wrong; 128 + N when signal N stopped it.";

// The words of Text in lines of at most kWidth, each after Indent; each line of Text is a paragraph.
std::string Wrapped(const std::string& Text, const std::string& Indent) {
  std::string Out, Line;
  std::istringstream Paragraphs(Text);
  for (std::string Paragraph; std::getline(Paragraphs, Paragraph);) {
    std::istringstream Words(Paragraph);
    for (std::string Word; Words >> Word;) {
      if (!Line.empty() && Indent.size() + Line.size() + 1 + Word.size() > kWidth) {
        Out += Indent + Line + "\n";
        Line.clear();
      }
      Line += (Line.empty() ? "" : " ") + Word;
    }
    if (!Line.empty()) Out += Indent + Line + "\n";
    Line.clear();
  }
  return Out;
}

// Text and blanks up to Column; at least one blank.
std::string Padded(const std::string& Text, std::size_t Column) {
  return Text + std::string(Text.size() < Column ? Column - Text.size() : 1, ' ');
}

std::string UsageLines(const TSubcommandHelp& Subcommand, const std::string& First) {
  std::string Out;
  for (const std::string& Usage : Subcommand.Usage)
    Out += (Out.empty() ? First : std::string(First.size(), ' ')) + "vsthost " + Subcommand.Name + " " + Usage + "\n";
  return Out;
}

std::string OptionLines(const std::vector<TOptionHelp>& Options) {
  std::string Out;
  for (const TOptionHelp& Option : Options) {
    const std::string Head = "  " + Option.Name + (Option.Value.empty() ? "" : " " + Option.Value);
    const std::string Help = Wrapped(Option.Help, std::string(kOptionColumn, ' '));
    Out += Head.size() < kOptionColumn ? Padded(Head, kOptionColumn) + Help.substr(kOptionColumn) : Head + "\n" + Help;
  }
  return Out;
}

std::string ExampleLines(const std::vector<std::string>& Examples) {
  std::string Out;
  for (const std::string& Example : Examples) Out += "  " + Example + "\n";
  return Out;
}

}  // namespace

std::string OverviewHelp(const std::vector<TSubcommandHelp>& Subcommands, const std::string& DefaultPluginHelp) {
  std::string Out = "vsthost: a command-line host for Linux VST 2.4 plug-ins.\n\n";
  for (std::size_t I = 0; I < Subcommands.size(); ++I) Out += UsageLines(Subcommands[I], I ? "       " : "usage: ");
  Out += "       vsthost --version\n\nCommands (vsthost COMMAND --help tells one of them):\n";
  for (const TSubcommandHelp& Subcommand : Subcommands)
    Out += Padded("  " + Subcommand.Name, kCommandColumn) + Subcommand.Summary + "\n";
  Out += "\n";
  Out += Wrapped(DefaultPluginHelp, "");
  Out += "\nExamples:\n";
  for (const TSubcommandHelp& Subcommand : Subcommands) Out += ExampleLines(Subcommand.Examples);
  return Out + "\n" + Wrapped(kExitStatus, "");
}

std::string SubcommandHelpText(const TSubcommandHelp& Subcommand) {
  std::string Out = UsageLines(Subcommand, "usage: ") + "\n" + Wrapped(Subcommand.Notes, "");
  Out += "\nOptions:\n";
  Out += OptionLines(Subcommand.Options) + OptionLines({{"--help, -h", "", "this help"}});
  Out += "\nExamples:\n";
  Out += ExampleLines(Subcommand.Examples);
  return Out + "\n" + Wrapped(kExitStatus, "");
}
