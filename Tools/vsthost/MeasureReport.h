// The figures of measured files for a reader (a table) and for a program (JSON).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Measure.h"

struct TMeasureResult {
  std::string Path;
  std::optional<TMeasurement> Measurement;  // none: the file failed
  std::string Error;
};

// One row per file: integrated loudness, loudness range, true peak, sample
// peak and RMS; a failed file's row says so (its message went to standard error).
void PrintMeasureTable(const std::vector<TMeasureResult>& Results, std::ostream& Out);
// The figures under the names a render's report gives its input's, beside the
// counts of files done and failed.
void PrintMeasureJson(const std::vector<TMeasureResult>& Results, std::ostream& Out);
