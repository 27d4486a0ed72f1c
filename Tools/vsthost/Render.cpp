#include "Render.h"

#include "FileRenderer.h"
#include "Progress.h"

TRenderSummary Render(const TRenderOptions& Options) {
  TFileRenderer renderer(Options);
  TProgress progress;
  return renderer.Render(Options, progress);
}
