#include "Render.h"

#include "FileClaims.h"
#include "FileRenderer.h"
#include "OutputFormat.h"
#include "Progress.h"

namespace {

// The existing files the outputs will replace; throws EHostError for files that cannot be used.
std::vector<std::string> CheckFiles(const TRenderOptions& Options) {
  TFileClaims Claims(Options.Force, "; to render several files, use --out-dir DIR");
  Claims.ClaimInput(Options.InputPath);
  CheckOutputPath(Options.OutputPath, Options.OutputFormat);
  std::vector<std::string> Replaced;
  for (const auto& [Path, Kind] : {std::pair{Options.OutputPath, "output"}, std::pair{Options.PlotPath, "plot"},
                                   std::pair{Options.CsvPath, "CSV"}})
    if (!Path.empty() && Claims.ClaimOutput(Path, Kind, Options.InputPath)) Replaced.push_back(Path);
  return Replaced;
}

}  // namespace

std::optional<TTargetLevel> TRenderSettings::Target() const {
  if (TargetLoudness_LUFS) return TTargetLevel{TTargetMeasure::IntegratedLoudness, *TargetLoudness_LUFS};
  if (TargetPeak_dBFS) return TTargetLevel{TTargetMeasure::SamplePeak, *TargetPeak_dBFS};
  if (TargetRms_dBFS) return TTargetLevel{TTargetMeasure::Rms, *TargetRms_dBFS};
  return std::nullopt;
}

TRenderSummary Render(const TRenderOptions& Options) {
  std::vector<std::string> Replaced = CheckFiles(Options);
  TFileRenderer Renderer(Options);
  TProgress Progress;
  TRenderSummary Summary = Renderer.Render(Options, Progress);
  Summary.Replaced = std::move(Replaced);
  return Summary;
}

TRenderPlan PlanRender(const TRenderOptions& Options) {
  TRenderPlan Plan{"", CheckFiles(Options)};
  Plan.OutputFormat = TFileRenderer(Options).Check(Options).Name;
  return Plan;
}
