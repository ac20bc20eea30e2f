#include "face.h"

#include "shapes.h"

#include <cmath>

namespace art {

namespace {

// The numeral facing the viewer: 24 pixels of a frame tall, drawn with a bold pen, its left
// edges shaded over about a pixel and a third.
constexpr double kNumeralHeight = 24;
constexpr double kNumeralPen = 0.25;
constexpr double kBevelWidth = 1.3 / kNumeralHeight;

} // namespace

MarkedFace::MarkedFace()
    : numeral_("7", kNumeralPen, 0)
{
}

double MarkedFace::edgeDistance(const FacePose &pose, double x, double y)
{
    const double dx = x - pose.centreX;
    const double dy = y - pose.centreY;
    if (pose.overTheTop && dy < 0)
        return std::abs(dx) - pose.halfWidth;
    return ellipseEdgeDistance(dx, dy, pose.halfWidth, pose.halfHeight);
}

double MarkedFace::tone(const FacePose &pose, double x, double y) const
{
    const double capWidth = kNumeralHeight;
    const double capHeight = capWidth * pose.numeralScale;
    const Point p{(x - pose.centreX) / capWidth + numeral_.width() / 2,
                  (y - pose.numeralCentreY) / capHeight + 0.5};
    if (!numeral_.covers(p))
        return 1;
    return numeral_.covers({p.x - kBevelWidth, p.y}) ? 0 : kBevelTone;
}

} // namespace art
