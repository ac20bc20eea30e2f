#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace art {

// The standard 16-colour VGA palette, in its usual order.
enum class Vga : std::uint8_t {
    Black, Maroon, Green, Olive, Navy, Purple, Teal, Silver,
    Grey, Red, Lime, Yellow, Blue, Fuchsia, Aqua, White,
};

// One square image of an icon: a palette index a pixel, rows from the top; transparent pixels
// let the desktop show through.
struct IconImage {
    int size = 0;
    std::vector<Vga> colours;
    std::vector<bool> transparent;
};

// An icon file holding the images in the order given, each at 4 bits a pixel with its 1-bit mask.
std::vector<std::uint8_t> icoFile(const std::vector<IconImage> &images);

} // namespace art
