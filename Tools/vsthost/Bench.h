// The cost of processing through a plug-in: per-frame time and realtime
// factor, medians over repeated runs of the same signal.
#pragma once

#include <string>
#include <vector>

#include "ParameterSetter.h"
#include "Plugin.h"

enum class TBenchSignal { Noise, Sine, SilenceAfterLoud };

struct TBenchOptions {
  std::string PluginPath;
  double SampleRate = 44100.0;
  int BlockSize = 64;
  TPrecision Precision = TPrecision::Single;
  TBenchSignal Signal = TBenchSignal::Noise;
  double Seconds = 10.0;  // of audio per run
  int Runs = 5;
  std::vector<TParameterAssignment> Settings;  // applied in order before the runs
};

struct TBenchResult {
  std::string EffectName;
  double NsPerFrame = 0.0;
  double RealtimeFactor = 0.0;  // audio time over processing time
};

// Throws EHostError for an unknown name.
TBenchSignal BenchSignalNamed(const std::string& Name);

// For silence after a loud passage, each run first processes as long a loud
// passage (full-scale noise) untimed, then times the silence that follows.
TBenchResult Bench(const TBenchOptions& Options);
