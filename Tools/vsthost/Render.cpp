#include "Render.h"

#include "FileRenderer.h"
#include "Progress.h"

TRenderSummary Render(const TRenderOptions& Options) {
  TFileRenderer Renderer(Options);
  TProgress Progress;
  return Renderer.Render(Options, Progress);
}
