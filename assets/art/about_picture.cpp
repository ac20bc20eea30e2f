#include "about_picture.h"

#include "face.h"
#include "glyphs.h"
#include "orb_frames.h"
#include "palette_fit.h"
#include "shapes.h"
#include "sphere.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace art {

namespace {

constexpr int kSize = 225;

// Light in channels from 0 to 1.
struct Light {
    double r = 0;
    double g = 0;
    double b = 0;
};

Light operator+(Light a, Light b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

Light operator*(Light a, double k)
{
    return {a.r * k, a.g * k, a.b * k};
}

constexpr Light kWhiteLight{1, 1, 1};

// The ground: nearly black, with soft glows of coloured light from beyond the edges.
struct Glow {
    double x;
    double y;
    double radius;
    Light colour;
};

constexpr Light kGround{0.016, 0.016, 0.03};
constexpr std::array<Glow, 13> kGlows{{
    {18, 128, 135, {0.32, 0.10, 0.45}},
    {218, 26, 125, {0.04, 0.29, 0.34}},
    {205, 218, 115, {0.05, 0.10, 0.37}},
    {10, 222, 75, {0.28, 0.05, 0.19}},
    // Small motes of light, as if far off and out of focus.
    {24, 92, 13, {0.30, 0.18, 0.42}},
    {196, 104, 16, {0.10, 0.30, 0.40}},
    {30, 176, 11, {0.38, 0.16, 0.30}},
    {201, 164, 12, {0.14, 0.20, 0.44}},
    {17, 30, 10, {0.36, 0.26, 0.12}},
    {186, 196, 9, {0.26, 0.14, 0.40}},
    {208, 64, 8, {0.12, 0.34, 0.30}},
    {168, 86, 7, {0.20, 0.26, 0.42}},
    {50, 206, 8, {0.34, 0.12, 0.34}},
}};

// The orb, larger than in the frames, with a halo of light behind it that shows its outline.
constexpr double kOrbX = 110.5;
constexpr double kOrbY = 147.5;
constexpr double kOrbRadius = 58;
constexpr double kHaloWidth = 20;
constexpr Light kHalo{0.20, 0.17, 0.40};
constexpr Light kRimLight{0.16, 0.20, 0.46};
constexpr Light kLeftRimLight{0.22, 0.07, 0.32};

// The lettering: the name split over two lines across the upper third, the credit along the
// bottom.
struct Line {
    std::string_view text;
    double top;
    double capHeight;
    double pen;
    double spacing;
};

constexpr std::array<Line, 3> kLines{{
    {"QUOR", 5, 32, 0.22, 0.22},
    {"VANE", 42, 32, 0.22, 0.22},
    {"QUORVANE 1.00", 210, 9, 0.17, 0.26},
}};

double distance(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

Light ground(double x, double y)
{
    Light light = kGround;
    for (const Glow &glow : kGlows) {
        const double reach = 1 - bump(distance(x - glow.x, y - glow.y) / glow.radius);
        light = light + glow.colour * (1 - reach);
    }
    const double outside = distance(x - kOrbX, y - kOrbY) - kOrbRadius;
    if (outside >= 0 && outside < kHaloWidth) {
        const double fade = 1 - outside / kHaloWidth;
        light = light + kHalo * (fade * fade);
    }
    return light;
}

class AboutPainter {
public:
    AboutPainter()
    {
        for (const Line &line : kLines) {
            const Lettering lettering(line.text, line.pen, line.spacing);
            const double left = std::round((kSize - lettering.width() * line.capHeight) / 2);
            lines_.push_back({lettering, left, line});
        }
    }

    // The light at one point of the picture.
    Light at(double x, double y) const
    {
        const double ox = (x - kOrbX) / kOrbRadius;
        const double oy = (y - kOrbY) / kOrbRadius;
        if (ox * ox + oy * oy > 1)
            return ground(x, y);
        // The face and its numeral as frame 0 has them, drawn larger.
        const double fx = kFrameOrb.centreX + ox * kFrameOrb.halfWidth;
        const double fy = kFrameOrb.centreY + oy * kFrameOrb.halfHeight;
        if (MarkedFace::edgeDistance(face_, fx, fy) <= 0) {
            const double tone = marked_.tone(face_, fx, fy);
            return {tone, tone, tone};
        }
        const double grey = surfaceLevel(ox, oy) / 63;
        // The glows around it catch the rim, blue on the lower right, violet on the left.
        const double rim = smoothStep(0.82, 1.0, std::sqrt(ox * ox + oy * oy));
        return Light{grey, grey, grey} + kRimLight * (rim * std::clamp((ox + oy) * 0.8 + 0.2, 0.0, 1.0))
            + kLeftRimLight * (rim * std::clamp(-ox * 1.2 - 0.2, 0.0, 1.0));
    }

    // How much of the lettering covers the point, 0 or 1.
    bool lettered(double x, double y) const
    {
        for (const PlacedLine &line : lines_) {
            const Point p{(x - line.left) / line.line.capHeight, (y - line.line.top) / line.line.capHeight};
            if (line.lettering.covers(p))
                return true;
        }
        return false;
    }

private:
    struct PlacedLine {
        Lettering lettering;
        double left;
        Line line;
    };

    MarkedFace marked_;
    FacePose face_ = faceTowardViewer();
    std::vector<PlacedLine> lines_;
};

// An ordered dither spreads the glows' gradients over the coarse steps of the grid.
constexpr std::array<int, 16> kDither{0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

int gridLevel(double channel, int top, double threshold)
{
    return std::clamp(static_cast<int>(std::floor(channel * top + threshold)), 0, top);
}

// Each channel takes its thresholds from another place in the pattern, so their steps fall
// apart and the gradients look finer still.
double threshold(int x, int y)
{
    return (kDither[static_cast<std::size_t>((y % 4) * 4 + x % 4)] + 0.5) / 16;
}

Rgb onGrid(Light light, int x, int y)
{
    return gridColour(gridLevel(light.r, 31, threshold(x, y)), gridLevel(light.g, 63, threshold(x + 2, y + 1)),
                      gridLevel(light.b, 31, threshold(x + 1, y + 3)));
}

} // namespace

std::optional<Raster> aboutPicture()
{
    constexpr int kSamples = 4;
    const AboutPainter painter;
    Raster picture(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            Light sum;
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    const double sx = x + (i + 0.5) / kSamples;
                    const double sy = y + (j + 0.5) / kSamples;
                    sum = sum + (painter.lettered(sx, sy) ? kWhiteLight : painter.at(sx, sy));
                }
            }
            picture.set(x, y, onGrid(sum * (1.0 / (kSamples * kSamples)), x, y));
        }
    }
    if (!fitPalette(picture, kAboutColours))
        return std::nullopt;
    return picture;
}

} // namespace art
