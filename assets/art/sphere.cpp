#include "sphere.h"

#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Places on the disc, in units of the orb's radius: the lit patch (an upright ellipse) and the
// highlight inside it, up and to the left of the patch's middle.
constexpr double kPatchX = -0.3026;
constexpr double kPatchY = -0.2727;
constexpr double kPatchHalfWidth = 0.2842;
constexpr double kPatchHalfHeight = 0.2909;
constexpr double kHighlightX = -0.3289;
constexpr double kHighlightY = -0.3377;
constexpr double kHighlightRadius = 0.0737;
// How far the sheen reaches around the patch.
constexpr double kSheenRadius = 0.62;

constexpr double kPatchRise = 28;
constexpr double kHighlightRise = 36;
constexpr double kHalfRoot2 = 0.70710678118654752;

double distance(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

double surfaceLevel(double x, double y)
{
    // A broad dark sheen around the patch, at its darkest grey over a wide ring and fading out
    // well before the middle of the disc.
    const double sheenReach = distance(x - kPatchX, y - kPatchY) / kSheenRadius;
    double level = kSheenTopLevel * smoothStep(1.0, 0.45, sheenReach);

    // The lit patch: a glossy reflection, brightest and crisp along its top and fading into
    // the sheen toward its left and lower right.
    const double px = (x - kPatchX) / kPatchHalfWidth;
    const double py = (y - kPatchY) / kPatchHalfHeight;
    if (px * px + py * py < 1) {
        const double alongLight = (px + py) * kHalfRoot2; // -1 at the upper left edge, 1 at the lower right
        level = kPatchEdgeLevel
            + kPatchRise * smoothStep(1.0, -1.0, alongLight) * smoothStep(-1.0, -0.55, px);
    }
    const double fromHighlight = distance(x - kHighlightX, y - kHighlightY);
    return level + kHighlightRise * bump(fromHighlight / kHighlightRadius);
}

} // namespace art
