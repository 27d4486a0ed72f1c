// PNG images to and from pixel maps (8 bits per channel, straight alpha).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "GUI/PixelMap.h"

// Decodes a PNG held in memory; raises EGraphicError when it is not one.
TPixelMap DecodePng(const std::uint8_t* Data, std::size_t Size);
TPixelMap LoadPngFile(const std::string& FileName);

std::vector<std::uint8_t> EncodePng(const TPixelMap& Map);
// Raises EGraphicError when the file cannot be written.
void SavePngFile(const TPixelMap& Map, const std::string& FileName);
