// The embedded PNG files of the editor's artwork (their bytes are generated
// from the files in this directory at build time).
#include "OmbrelArtwork.h"

#define OMBREL_ARTWORK(Function, Symbol)  \
  extern const unsigned char Symbol[];    \
  extern const std::size_t Symbol##_Size; \
  TArtworkFile Function() { return {Symbol, Symbol##_Size}; }

OMBREL_ARTWORK(ArtworkAttackKnob, ArtworkAttackKnobPng)
OMBREL_ARTWORK(ArtworkReleaseKnob, ArtworkReleaseKnobPng)
OMBREL_ARTWORK(ArtworkIOKnob, ArtworkIOKnobPng)
OMBREL_ARTWORK(ArtworkRatioKnob, ArtworkRatioKnobPng)
OMBREL_ARTWORK(ArtworkVUMeter, ArtworkVUMeterPng)
OMBREL_ARTWORK(ArtworkLogo, ArtworkLogoPng)
