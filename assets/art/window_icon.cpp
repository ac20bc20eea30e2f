#include "window_icon.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace art {

namespace {

// Lengths are in half pixels, so that pixel centres and the square's middle are whole numbers.
struct HalfPixel {
    int x;
    int y;
};

HalfPixel centreOf(int x, int y)
{
    return {2 * x + 1, 2 * y + 1};
}

int distance2(HalfPixel a, HalfPixel b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

} // namespace

IconImage windowIcon(int size)
{
    const bool large = size >= 32;
    const HalfPixel middle{size, size};
    const int radius = size; // the disc fills the square
    // The unlit part of the disc: a larger circle moved right, which leaves a crescent on the
    // left that thins out toward the top and the bottom.
    const HalfPixel shadowCentre{size + (large ? 8 : 4), size};
    const int shadowRadius = radius + (large ? 2 : 1);

    const auto inDisc = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size && y < size
            && distance2(centreOf(x, y), middle) <= radius * radius;
    };
    IconImage image{size, std::vector<Vga>(static_cast<std::size_t>(size * size), Vga::Black),
                    std::vector<bool>(static_cast<std::size_t>(size * size), true)};
    const auto pixel = [&](int x, int y) { return static_cast<std::size_t>(y * size + x); };

    // The disc's edge on the lower right, the side away from the light, nearest the diagonal first.
    std::vector<HalfPixel> shadedEdge;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (!inDisc(x, y))
                continue;
            image.transparent[pixel(x, y)] = false;
            const HalfPixel c = centreOf(x, y);
            if (distance2(c, shadowCentre) > shadowRadius * shadowRadius) {
                // Yellow and white like the squares of a chessboard read as a pale yellow.
                image.colours[pixel(x, y)] = (x + y) % 2 == 0 ? Vga::White : Vga::Yellow;
            } else if ((!inDisc(x + 1, y) || !inDisc(x, y + 1)) && c.x > middle.x && c.y > middle.y) {
                shadedEdge.push_back({x, y});
            }
        }
    }
    const auto offDiagonal = [&](HalfPixel p) { return std::abs(p.x - p.y); };
    std::stable_sort(shadedEdge.begin(), shadedEdge.end(),
                     [&](HalfPixel a, HalfPixel b) { return offDiagonal(a) < offDiagonal(b); });
    if (large) {
        // A grey rim of reflected light along the lower right.
        for (const HalfPixel p : shadedEdge) {
            if (offDiagonal(p) <= size * 2 / 3)
                image.colours[pixel(p.x, p.y)] = Vga::Grey;
        }
    } else {
        // Too small for a rim: four pixels of dark yellow glint there instead.
        for (std::size_t i = 0; i < 4 && i < shadedEdge.size(); ++i)
            image.colours[pixel(shadedEdge[i].x, shadedEdge[i].y)] = Vga::Olive;
    }
    return image;
}

} // namespace art
