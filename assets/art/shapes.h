#pragma once

#include <algorithm>
#include <cmath>

namespace art {

// Plain shapes measured from their centre, in pixels.

inline bool insideEllipse(double dx, double dy, double halfWidth, double halfHeight)
{
    const double u = dx / halfWidth;
    const double v = dy / halfHeight;
    return u * u + v * v <= 1;
}

// Distance from (dx, dy) to the ellipse's edge, negative inside: near the edge, where it decides
// how much of a pixel the ellipse covers, it is close to the true distance.
inline double ellipseEdgeDistance(double dx, double dy, double halfWidth, double halfHeight)
{
    const double a2 = halfWidth * halfWidth;
    const double b2 = halfHeight * halfHeight;
    const double f = dx * dx / a2 + dy * dy / b2 - 1;
    const double gradient = 2 * std::sqrt(dx * dx / (a2 * a2) + dy * dy / (b2 * b2));
    if (gradient == 0)
        return -std::min(halfWidth, halfHeight);
    return f / gradient;
}

// The share of a pixel that an edge at signed distance `distance` from its centre leaves inside.
inline double coverage(double distance)
{
    return std::clamp(0.5 - distance, 0.0, 1.0);
}

inline double smoothStep(double edge0, double edge1, double value)
{
    const double t = std::clamp((value - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A soft round bump, 1 at the centre and 0 from radius 1 outward.
inline double bump(double radius)
{
    if (radius >= 1)
        return 0;
    const double s = 1 - radius * radius;
    return s * s * s;
}

} // namespace art
