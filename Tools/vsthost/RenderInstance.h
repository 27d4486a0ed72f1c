// A fresh plug-in instance for one render: opened at the file's sample rate,
// set up as the settings say, with buffers in the asked precision.
//
// Every render gets its own instance, because plug-ins need not forget all of
// a render when resumed (the leveler's detector filter keeps its state): a
// file rendered after another, or rendered again for a target loudness, then
// comes out exactly as if it had been rendered alone.
#pragma once

#include <optional>

#include "BlockProcessor.h"
#include "Plugin.h"
#include "Render.h"

class TRenderInstance {
 public:
  // Throws EHostError when the plug-in does not load or a setting does not apply.
  TRenderInstance(const TRenderSettings& Settings, double SampleRate);

  TPlugin& Plugin() { return FPlugin; }
  TBlockProcessor& Processor() { return FProcessor; }

 private:
  TPlugin FPlugin;
  TBlockProcessor FProcessor;
};
