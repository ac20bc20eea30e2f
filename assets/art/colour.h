#pragma once

#include <compare>
#include <cstdint>

namespace art {

// One pixel's colour, eight bits a channel.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend constexpr auto operator<=>(const Rgb &, const Rgb &) = default;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// Every colour in the pictures lies on the 16-bit grid (five bits of red and of blue, six of
// green, each widened to eight bits by repeating its top bits), so a 16-bit display shows them
// exactly as they were drawn.
constexpr std::uint8_t widenFiveBits(int level)
{
    return static_cast<std::uint8_t>(8 * level + level / 4);
}

constexpr std::uint8_t widenSixBits(int level)
{
    return static_cast<std::uint8_t>(4 * level + level / 16);
}

constexpr Rgb gridColour(int red5, int green6, int blue5)
{
    return {widenFiveBits(red5), widenSixBits(green6), widenFiveBits(blue5)};
}

// The grey of the grid with green level `green6` (0 to 63); red and blue take the level below
// or equal to it on their coarser scale.
constexpr Rgb gridGrey(int green6)
{
    return gridColour(green6 / 2, green6, green6 / 2);
}

} // namespace art
