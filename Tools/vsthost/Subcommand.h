// One subcommand of vsthost as one table entry: its name, what it does, its
// usage, its options (each with its value and help) and how it turns its
// arguments into a command. The parser, `vsthost --help`, `vsthost NAME
// --help` and the message for an unknown option all read the same entry.
//
// Options take their value as the next argument or after '='; --help and -h
// anywhere among a subcommand's arguments ask for its help.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DefaultPlugin.h"
#include "Host/HostError.h"

// A command line that does not parse; the host prints the message and exits 2.
class EUsageError : public EHostError {
 public:
  using EHostError::EHostError;
};

struct TOptionHelp {
  std::string Name;   // "--block"
  std::string Value;  // "N"; empty for an option that takes none
  std::string Help;
};

// What a subcommand's entry says: all that its help shows.
struct TSubcommandHelp {
  std::string Name, Summary;
  std::vector<std::string> Usage;     // each after "vsthost NAME "
  std::string Notes;                  // paragraphs, wrapped when shown
  std::vector<std::string> Examples;  // whole command lines
  std::vector<TOptionHelp> Options;   // filled from the entry's options
};

template <class TCommand>
struct TSubcommand {
  TSubcommandHelp Help;
  // The arguments after the subcommand's name; none when they ask for its help.
  // Throws EUsageError for arguments that do not parse.
  std::function<std::optional<TCommand>(const std::vector<std::string>&, const TDefaultPlugin&)> Parse;
};

// An option whose setter fills the subcommand's parse state.
template <class TState>
struct TOption {
  std::string Name, Value, Help;
  std::function<void(TState&, const std::string&)> Set;
};

namespace SubcommandDetail {

inline std::string OptionNames(const std::vector<TOptionHelp>& Options) {
  std::string Names;
  for (const TOptionHelp& Option : Options) Names += (Names.empty() ? "" : ", ") + Option.Name;
  return Names;
}

// Sets the options, in order, and gives the other arguments; none when one asks for help.
template <class TState>
std::optional<std::vector<std::string>> Walk(const std::vector<std::string>& Arguments,
                                             const std::vector<TOption<TState>>& Options, TState& State,
                                             const std::string& Command, const std::vector<TOptionHelp>& Help) {
  std::vector<std::string> Positional;
  for (std::size_t I = 0; I < Arguments.size(); ++I) {
    const std::string& Argument = Arguments[I];
    if (Argument == "--help" || Argument == "-h") return std::nullopt;
    if (Argument.rfind("--", 0) != 0) {
      Positional.push_back(Argument);
      continue;
    }
    const std::size_t Equals = Argument.find('=');
    const std::string Name = Argument.substr(0, Equals);
    const auto Option = std::find_if(Options.begin(), Options.end(), [&](auto& O) { return O.Name == Name; });
    if (Option == Options.end())
      throw EUsageError("unknown option " + Name + " for " + Command + " (it takes " + OptionNames(Help) + ")");
    std::string Value;
    if (Option->Value.empty()) {
      if (Equals != std::string::npos) throw EUsageError(Name + " takes no value");
    } else if (Equals != std::string::npos) {
      Value = Argument.substr(Equals + 1);
    } else if (I + 1 < Arguments.size()) {
      Value = Arguments[++I];
    } else {
      throw EUsageError(Name + " needs a value");
    }
    try {
      Option->Set(State, Value);
    } catch (const EUsageError&) {
      throw;
    } catch (const EHostError& E) {
      throw EUsageError(E.what());  // a value that does not parse is a wrong command line
    }
  }
  return Positional;
}

}  // namespace SubcommandDetail

// The entry of a subcommand whose options fill a TState that Finish, given the
// other arguments and the default plug-in, turns into its command.
template <class TCommand, class TState>
TSubcommand<TCommand> MakeSubcommand(
    TSubcommandHelp Help, std::vector<TOption<TState>> Options,
    std::function<TCommand(TState&, std::vector<std::string>&, const TDefaultPlugin&)> Finish) {
  for (const TOption<TState>& Option : Options) Help.Options.push_back({Option.Name, Option.Value, Option.Help});
  auto Parse = [=](const std::vector<std::string>& Arguments,
                   const TDefaultPlugin& DefaultPlugin) -> std::optional<TCommand> {
    TState State;
    std::optional<std::vector<std::string>> Positional =
        SubcommandDetail::Walk(Arguments, Options, State, Help.Name, Help.Options);
    if (!Positional) return std::nullopt;
    return Finish(State, *Positional, DefaultPlugin);
  };
  return {std::move(Help), std::move(Parse)};
}
