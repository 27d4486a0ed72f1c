// Shows a plug-in's editor in a window of the host's, as a host does: asks
// its size, opens it with the window's id, sends idle ticks every 15 ms and
// feeds it audio between the ticks, so that its meters move. Optionally takes
// a screenshot of the window after a given time. Applies settings before the
// editor opens and, once it has closed, reads every parameter back.
#pragma once

#include <string>
#include <vector>

#include "ParameterSetter.h"

struct TEditOptions {
  std::string PluginPath;
  // Applied in order before the editor opens.
  std::vector<TParameterAssignment> Settings;
  std::string ScreenshotPath;  // empty: none
  double ScreenshotAfter_ms = 1000;
  double Seconds = 0;    // 0: until the screenshot is taken, or until the window is closed
  bool Silence = false;  // feed silence instead of the level-sweeping tone
  bool Force = false;    // replace an existing screenshot file
};

struct TEditSummary {
  std::string EffectName;
  int Width = 0, Height = 0;  // the editor's size after it opened
  int IdleTicks = 0;
  bool Replaced = false;  // the screenshot replaced an existing file (--force)
  // Every parameter after the editor closed (SettingsLine.h).
  std::vector<TParameterAssignment> Settings{};
};

// Throws EHostError when there is no display, the plug-in shows no editor, a
// setting does not apply, or the screenshot would replace an existing file
// without Force.
TEditSummary Edit(const TEditOptions& Options);
