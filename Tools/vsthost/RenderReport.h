// A render's summary, and a batch's table, for a reader (text) and for a program (JSON).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Batch.h"
#include "Render.h"

void PrintRenderSummary(const TRenderSummary& Summary, const TRenderFiles& Files, std::ostream& Out);

// What a reader of the figures must know about the audio, one line each,
// naming the file: an input shorter than its header said, samples the output
// clipped, samples of the input that were not finite.
std::vector<std::string> RenderWarnings(const TRenderSummary& Summary, const TRenderFiles& Files);
// The warnings, each as "vsthost: warning: ..." on a line of its own.
void PrintRenderWarnings(const TRenderSummary& Summary, const TRenderFiles& Files, std::ostream& Out);

// One row per file with its loudness and range before and after, its true
// peak after and the Output a target chose; a failed file's row says why.
void PrintBatchTable(const std::vector<TBatchResult>& Results, const std::string& Directory, std::ostream& Out);
// What a --dry-run would write: each output, its format and its input; the
// files that failed their checks were told on standard error.
void PrintPlan(const std::vector<TBatchResult>& Results, std::ostream& Out);

// The report for a program, of a single render and a batch alike: the
// settings, the format --format and --bits asked for, each file (done with
// its summary, or failed with its error) and the counts of files done and
// failed, of samples clipped and of input samples not finite. With --dry-run
// a file that passed its checks is "planned", with the format it would take.
void PrintReportJson(const TRenderSettings& Settings, const std::vector<TBatchResult>& Results, std::ostream& Out);
