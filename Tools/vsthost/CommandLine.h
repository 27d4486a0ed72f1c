// The command line: which command, and its options.
//
//   vsthost info   [PLUGIN] [--json]
//   vsthost render [PLUGIN] IN OUT [--set Name=Value]... [--block N]
//                  [--precision 32|64] [--plot FILE.png] [--csv FILE.csv] [--json]
//                  [--target-lufs LUFS] [--true-peak-max DBTP] [--force] [--allow-non-finite]
//                  [--format wav|flac|aiff|ogg] [--bits 8|16|24|32|float|double]
//   vsthost render [PLUGIN.so] IN... --out-dir DIR [--jobs N] [the same but --plot, --csv]
//   vsthost bench  [PLUGIN] [--set Name=Value]... [--rate HZ] [--block N] [--precision 32|64]
//                  [--signal noise|sine|silence-after-loud] [--seconds N]
//   vsthost edit   [PLUGIN] [--screenshot FILE.png] [--after MS] [--seconds N] [--silence] [--force]
//
// Options take their value as the next argument or after '='.
#pragma once

#include <string>
#include <variant>

#include "Batch.h"
#include "Bench.h"
#include "Edit.h"
#include "Host/HostError.h"
#include "Render.h"

// A command line that does not parse; the host prints the message and exits 2.
class EUsageError : public EHostError {
 public:
  using EHostError::EHostError;
};

struct TInfoCommand {
  std::string PluginPath;
  bool Json = false;
};

struct THelpCommand {};

using TCommand = std::variant<THelpCommand, TInfoCommand, TRenderOptions, TBatchOptions, TBenchOptions, TEditOptions>;

// Throws EUsageError for a command line that does not parse.
TCommand ParseCommandLine(int Argc, const char* const* Argv, const std::string& DefaultPlugin);

extern const char kUsage[];
