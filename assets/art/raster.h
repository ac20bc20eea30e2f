#pragma once

#include "colour.h"

#include <cstddef>
#include <vector>

namespace art {

// A picture being drawn: width by height pixels, rows from the top, columns from the left.
class Raster {
public:
    Raster(int width, int height, Rgb fill = kBlack);

    int width() const { return width_; }
    int height() const { return height_; }

    Rgb at(int x, int y) const { return pixels_[index(x, y)]; }
    void set(int x, int y, Rgb colour) { pixels_[index(x, y)] = colour; }

    const std::vector<Rgb> &pixels() const { return pixels_; }
    std::vector<Rgb> &pixels() { return pixels_; }

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)
            + static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

} // namespace art
