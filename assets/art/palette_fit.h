#pragma once

#include "raster.h"

#include <cstddef>

namespace art {

// Folds the picture's rarest colours, one at a time, into the nearest colour it keeps, until
// exactly `colours` are left. Returns false, changing nothing, if it has fewer to begin with.
bool fitPalette(Raster &picture, std::size_t colours);

} // namespace art
