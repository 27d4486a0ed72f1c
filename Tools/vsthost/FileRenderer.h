// Renders files one after another, each through a fresh plug-in instance
// (TRenderInstance), so that every file comes out as if rendered alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AudioFile.h"
#include "Loudness.h"
#include "OutputGain.h"
#include "Render.h"
#include "RenderInstance.h"
#include "RenderTrace.h"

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
  // Opens the plug-in once with the settings, so that a plug-in that does not
  // load or a setting that does not apply fails before any file; throws EHostError.
  explicit TFileRenderer(const TRenderSettings& Settings);

  // Renders one file; throws EHostError, leaving none of its outputs behind.
  TRenderSummary Render(const TRenderFiles& Files, TRenderProgress& Progress);
  // Makes every check Render makes before the first block, writing nothing
  // and processing no audio; returns the output's format. Throws EHostError as Render does.
  TOutputFormat Check(const TRenderFiles& Files) const;

 private:
  struct TPass;
  struct TOpened;
  // The file once through a fresh instance, the host's part of Gain and the
  // true-peak limiter (with --true-peak-max) into Writer; InputMeter, when
  // given, measures the input. KeepTraces keeps the levels and the output's
  // short-term readings over time.
  TPass RenderPass(TRenderInstance& Instance, const TOutputGain& Gain, TAudioReader& Reader, TAudioWriter& Writer,
                   TLoudnessMeter* InputMeter, bool KeepTraces, TRenderProgress& Progress);
  // Renders until the output is on the target level, or once without a
  // target; Writer holds the last render's pending file.
  TPass RenderOntoTarget(TOpened& File, const TRenderFiles& Files, std::optional<TAudioWriter>& Writer,
                         TRenderProgress& Progress);
  // The output's format, once the file's channels and the plug-in's have passed; throws EHostError.
  TOutputFormat CheckedOutput(const TRenderFiles& Files, const TAudioFormat& Format) const;
  // Throws EHostError when the plug-in's main channels cannot carry the file's.
  void CheckChannels(const TAudioFormat& Format) const;
  // Throws EHostError when the input held samples that are not finite, unless the settings allow them.
  void CheckFinite(const TLoudnessMeter& InputMeter, const std::string& File) const;
  // Throws EHostError when the output's true peak exceeds the limit the settings give.
  void CheckTruePeak(const TPass& Pass, const std::string& File) const;
  TRenderSummary Summary(const TAudioReader& Reader, const TPass& Pass, const TRenderTrace& Trace,
                         std::int64_t NonFiniteInputSamples) const;

  TRenderSettings FSettings;
  std::string FEffectName;
  int FInputs = 0, FOutputs = 0, FMainChannels = 0;
  std::vector<double> FIn, FOut;  // one block, interleaved
};
