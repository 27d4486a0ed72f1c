// Draws the manual's picture of the static curve into the PNG file it is given
// (docs/static-curve.png; cmake --build BUILD --target ombrel_static_curve_redraw).
#include <cstdio>
#include <exception>

#include "GUI/Png.h"
#include "StaticCurvePicture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ombrel_static_curve_tool FILE.png\n");
    return 2;
  }
  try {
    SavePngFile(DrawStaticCurves(), argv[1]);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "ombrel_static_curve_tool: %s\n", E.what());
    return 1;
  }
  return 0;
}
