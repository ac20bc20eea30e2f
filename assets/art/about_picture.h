#pragma once

#include "raster.h"

#include <optional>

namespace art {

// The about picture, 225 pixels square: the program's name in large white capitals on two
// lines, the orb with its face toward the viewer, and a credit line along the bottom, on a
// nearly black ground lit by soft coloured glows. Empty if it came out with too few colours.
std::optional<Raster> aboutPicture();

// Its colours, all on the 16-bit grid.
constexpr std::size_t kAboutColours = 1264;

} // namespace art
