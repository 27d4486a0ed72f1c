// The command line: which command, and its options. The subcommands and their
// options are one table (CommandLine.cpp), which also gives every help text;
// `vsthost --help` prints the overview, `vsthost COMMAND --help` one command's.
#pragma once

#include <string>
#include <variant>

#include "Batch.h"
#include "Bench.h"
#include "Edit.h"
#include "Measure.h"
#include "Render.h"
#include "Subcommand.h"

struct TInfoCommand {
  std::string PluginPath;
  bool Json = false;
};

// A help text or the version: printed on standard output, exit status 0.
struct TPrintCommand {
  std::string Text;
};

using TCommand = std::variant<TPrintCommand, TInfoCommand, TRenderOptions, TBatchOptions, TMeasureOptions,
                              TBenchOptions, TEditOptions>;

// Throws EUsageError for a command line that does not parse.
TCommand ParseCommandLine(int Argc, const char* const* Argv, const TDefaultPlugin& DefaultPlugin);
