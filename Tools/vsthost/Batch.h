// Renders many files through a plug-in into one directory, on worker threads
// that each render one file at a time through their own plug-in instances.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Render.h"

struct TBatchOptions {
  TRenderSettings Settings;
  std::vector<std::string> InputPaths;
  std::string OutputDirectory;
  int Jobs = 0;        // 0: one per core
  bool Force = false;  // existing files may be replaced
  bool Json = false;
};

struct TBatchResult {
  TRenderFiles Files;
  std::optional<TRenderSummary> Summary;  // none: the file failed
  std::string Error;                      // why, naming the file
};

// Each input goes into OutputDirectory (made when missing) under its own file
// name, with the extension of the container it is written in (BatchOutputName). Throws EHostError before any work
// when the plug-in or the settings fail, two inputs share a name, or the
// directory cannot be made. A file that fails, before any work when its files
// show it (TFileClaims) or while it renders, is reported on standard error
// and in its result; the others go on.
std::vector<TBatchResult> RenderBatch(const TBatchOptions& Options);
