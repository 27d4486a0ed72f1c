#pragma once
#include <cstddef>
struct TArtworkFile {
  const unsigned char* Data;
  std::size_t Size;
};
TArtworkFile ArtworkAttackKnob();
TArtworkFile ArtworkReleaseKnob();
TArtworkFile ArtworkIOKnob();  // "Pan & I/O Knob"
TArtworkFile ArtworkRatioKnob();
TArtworkFile ArtworkVUMeter();
TArtworkFile ArtworkLogo();
