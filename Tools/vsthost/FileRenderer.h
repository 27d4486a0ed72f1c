// One plug-in instance that renders files one after another, each as if it
// were the instance's first: the settings are applied once, the plug-in is
// suspended between files and resumed (which resets it) for each.
#pragma once

#include <cstdint>
#include <vector>

#include "AudioFile.h"
#include "BlockProcessor.h"
#include "Loudness.h"
#include "Plugin.h"
#include "Render.h"

// Told how many frames a file's renders will take before they start (and
// again before any render beyond those), then the frames of each block done.
class TRenderProgress {
 public:
  virtual ~TRenderProgress() = default;
  virtual void Expect(std::int64_t Frames) = 0;
  virtual void Done(std::int64_t Frames) = 0;
};

class TFileRenderer {
 public:
  // Loads the plug-in and applies the settings; throws EHostError.
  explicit TFileRenderer(const TRenderSettings& Settings);

  // Renders one file; throws EHostError, leaving none of its outputs behind.
  TRenderSummary Render(const TRenderFiles& Files, TRenderProgress& Progress);

 private:
  struct TPass;
  // The file once through the plug-in into Writer; InputMeter, when given, measures the input.
  TPass RenderPass(TAudioReader& Reader, TAudioWriter& Writer, int MainChannels, TLoudnessMeter* InputMeter,
                   TRenderProgress& Progress);

  TRenderSettings FSettings;
  TPlugin FPlugin;
  TBlockProcessor FProcessor;
  std::vector<double> FIn, FOut;  // one block, interleaved
};
