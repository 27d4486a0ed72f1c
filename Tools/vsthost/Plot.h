// A PNG picture of a render: the input and output level over time, the gain,
// and the loudness panel (short-term loudness before and after, with the
// integrated loudness of both and the target as lines), on one time axis.
// Spans of digital silence in the input are shaded in every panel. Text is
// drawn anti-aliased in the editor kit's embedded fonts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "GUI/Color.h"
#include "PendingFile.h"
#include "RenderTrace.h"

// What the picture tells beside the trace.
struct TPlotNotes {
  std::string Title;
  std::optional<double> Target_LUFS = std::nullopt;  // the loudness the render was brought to
  // The gain the plug-in applies whatever the signal (FixedGainOf): the gain
  // panel then shows the gain reduction, the gain less this, and this as a
  // line; without it, the gain.
  std::optional<double> FixedGain_dB = std::nullopt;
};

// Throws EHostError when the file cannot be written.
void WritePlot(const TRenderTrace& Trace, const TPlotNotes& Notes, const TPendingFile& File);

// The colours of what the plot draws.
inline constexpr TColor kPlotInput = MakeColor(50, 105, 190), kPlotOutput = MakeColor(226, 115, 25);
inline constexpr TColor kPlotGain = MakeColor(165, 40, 60), kPlotHeldGain = MakeColor(222, 178, 186);
inline constexpr TColor kPlotFixedGain = MakeColor(125, 95, 150), kPlotTarget = MakeColor(30, 125, 70);
inline constexpr TColor kPlotSilence = MakeColor(240, 240, 240), kPlotGrid = MakeColor(230, 230, 230);

// The time axis for a duration: ticks every Step_s from 0 to at most the
// duration, their labels (seconds, or minutes and seconds from two minutes
// on) and the axis title with its unit.
struct TTimeAxis {
  double Step_s = 1;
  std::vector<std::string> Labels;
  std::string Title;
};
TTimeAxis TimeAxisFor(double Duration_s);
