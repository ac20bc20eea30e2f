/*
 * Fills a new picture's width by height pixels with one colour.
 */
#include "raster.h"

namespace art {

Raster::Raster(int width, int height, Rgb fill)
    : width_(width)
    , height_(height)
    , pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill)
{
}

} // namespace art
