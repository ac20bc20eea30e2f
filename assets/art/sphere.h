#pragma once

namespace art {

// How bright the orb's glossy black surface looks at a point of its disc, lit from the upper
// left. (x, y) is measured from the orb's centre in units of its radius, y downward, inside
// x² + y² ≤ 1. The level is on the scale of the grid's green levels, 0 black to 63 white; the
// surface itself never reaches white.
double surfaceLevel(double x, double y);

// The brightest level of the broad dark sheen, and the level where the lit patch begins.
constexpr double kSheenTopLevel = 16.4;
constexpr double kPatchEdgeLevel = 17;

} // namespace art
