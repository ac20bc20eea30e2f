#pragma once

#include "raster.h"

#include <cstdint>
#include <vector>

namespace art {

// The picture as an uncompressed 24-bit BMP file: bottom row first, B, G, R a pixel.
std::vector<std::uint8_t> bmpFile(const Raster &picture);

} // namespace art
