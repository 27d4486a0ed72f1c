// Renders an audio file through a plug-in into another file, measuring the
// loudness of both.
//
// Channels: a plug-in's main channels are min(inputs, outputs), at most two;
// further inputs (sidechains) receive silence. A mono file feeds every main
// input and is written from the first output; a stereo file needs two main
// channels. The output has the input's sample rate, channel count and length;
// it is not shifted by the plug-in's latency.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Loudness.h"
#include "LoudnessTarget.h"
#include "OutputFormat.h"
#include "ParameterSetter.h"
#include "Plugin.h"
#include "TruePeakLimiter.h"

// How every file is rendered.
struct TRenderSettings {
  std::string PluginPath;
  std::vector<TParameterAssignment> Settings;
  int BlockSize = 512;
  TPrecision Precision = TPrecision::Single;
  // Renders again with the plug-in's "Output" moved (TOutputGain: or the
  // host's gain after a plug-in without one) until the output's integrated
  // loudness, sample peak or RMS level is on the target (TLoudnessTarget);
  // one of them at most.
  std::optional<double> TargetLoudness_LUFS;
  std::optional<double> TargetPeak_dBFS, TargetRms_dBFS;
  // A true-peak limiter after the gain holds the output at or under it (TLimiterStage).
  std::optional<double> TruePeakMax_dBTP;
  // Fails, writing nothing, when the output's true peak (after the limiter) would exceed it.
  std::optional<double> TruePeakCheck_dBTP;
  // Renders an input that holds NaN or infinite samples instead of failing.
  bool AllowNonFinite = false;
  TFormatRequest OutputFormat;  // --format and --bits
  // Measures the input's true peak, which a batch's table does not show.
  bool InputTruePeak = true;

  // The target level that is set, if one is.
  std::optional<TTargetLevel> Target() const;
};

// One file's input and outputs.
struct TRenderFiles {
  std::string InputPath, OutputPath;
  std::string PlotPath, CsvPath;  // empty: not written
  std::string FormatNote;         // why a batch wrote the output in another container than the input's
};

struct TRenderOptions : TRenderSettings, TRenderFiles {
  bool Force = false;  // existing files may be replaced
  bool Json = false;   // the summary as JSON
  // Checks, and tells what would be written, writing nothing.
  bool DryRun = false;
};

// What the true-peak limiter did to one file.
struct TLimiterReport {
  double Ceiling_dBTP = 0;
  TLimiterStatistics Statistics;
};

struct TRenderSummary {
  std::string EffectName;
  std::int64_t Frames = 0;                 // read from the input and written
  std::int64_t FramesDeclared = 0;         // by the input's header; 0 when it does not say
  std::string ReadFailure;                 // why reading stopped early, when the library says
  std::string OutputFormat;                // "FLAC 24-bit"
  std::int64_t ClippedSamples = 0;         // output samples beyond what its integer format holds
  std::int64_t NonFiniteInputSamples = 0;  // NaN or infinite; rendered only when allowed
  int SampleRate = 0, Channels = 0;
  double LoudestInput_dB = 0, LoudestOutput_dB = 0;
  double LowestGain_dB = 0, HighestGain_dB = 0;  // over the windows with input
  TLoudness Input, Output;
  int Renders = 1;
  std::optional<TTargetLevel> Target;     // the target the Output was found for
  std::optional<double> TargetOutput_dB;  // the "Output" the target chose
  std::optional<double> TargetReached;    // the level the output reached, in the target's unit
  bool TargetGainByHost = false;          // the host's gain after a plug-in without "Output"
  std::optional<TLimiterReport> Limiter;  // with --true-peak-max
  std::vector<std::string> Replaced;      // the existing files the outputs replaced (--force)
};

// Checks the files before any work (TFileClaims). Writes the output (and the
// plot and CSV when asked) only when all of it succeeded; throws EHostError
// otherwise, leaving no output behind. The output's figures measure its
// samples as its format holds them.
TRenderSummary Render(const TRenderOptions& Options);

// What a render would write: the output's format and the existing files it
// would replace. Makes every check Render makes before its first block (the
// files, the plug-in and its settings, the channels, the format and its
// encoder at the input's rate) and throws EHostError as it does.
struct TRenderPlan {
  std::string OutputFormat;
  std::vector<std::string> Replaced;
};
TRenderPlan PlanRender(const TRenderOptions& Options);
