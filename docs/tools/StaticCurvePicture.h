// The manual's picture of the static curve: output level against detector
// level for a few settings of Ratio and Soft Knee, with the 1:1 line, the
// threshold, labelled axes and a legend.
#pragma once

#include "GUI/PixelMap.h"

// 800 x 600 pixels.
TPixelMap DrawStaticCurves();
