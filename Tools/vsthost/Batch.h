// Renders many files through a plug-in into one directory, on worker threads
// that each render one file at a time through their own plug-in instances.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Host/HostError.h"
#include "Render.h"

struct TBatchOptions {
  TRenderSettings Settings;
  std::vector<std::string> InputPaths;
  std::string OutputDirectory;
  int Jobs = 0;        // 0: one per core
  bool Force = false;  // existing files may be replaced
  bool Json = false;
  bool Recursive = false;  // a folder among the inputs gives every audio file under it
  bool DryRun = false;     // checks and names every output, writing nothing
};

struct TBatchResult {
  TRenderFiles Files;
  std::optional<TRenderSummary> Summary;  // none: the file failed
  std::string Error;                      // why, naming the file
  std::string Name;                       // the output's path under the output folder
  std::string PlannedFormat;              // with DryRun: the format the output would be written in
};

// A batch that failed before any work, with every file it planned, each
// failed with the message: the inputs as listed, or as given when they could
// not be listed (their outputs not named yet).
class EBatchFailure : public EHostError {
 public:
  EBatchFailure(const std::string& Message, std::vector<TBatchResult> Planned);
  const std::vector<TBatchResult>& Results() const { return FResults; }

 private:
  std::vector<TBatchResult> FResults;
};

// Each input goes into OutputDirectory (made when missing) under its own file
// name, with --recursive under its path in the folder given (BatchInputs), with
// the extension of the container it is written in (BatchOutputName). Throws
// EBatchFailure before any work when the inputs cannot be listed, the plug-in
// or the settings fail, two outputs share a name, or a folder cannot be made.
// DryRun stops after the checks, the render's of each file before its first
// block included (TFileRenderer::Check), making no folder. A file that fails,
// before any work when its files show it (TFileClaims) or while it renders,
// is reported on standard error and in its result; the others go on.
std::vector<TBatchResult> RenderBatch(const TBatchOptions& Options);
