#pragma once

#include "glyphs.h"

namespace art {

// Where the orb's marked face lies in one frame, in the frame's pixels.
struct FacePose {
    double centreX = 0;
    double centreY = 0;
    double halfWidth = 0;
    double halfHeight = 0;
    // Once the face has gone over the top, the part of it above its middle runs up to the
    // outline instead of curving back.
    bool overTheTop = false;
    double numeralCentreY = 0;
    // The numeral's height against its height when the face looks at the viewer.
    double numeralScale = 1;
};

// The white disc that bears the numeral, seen as the orb turns.
class MarkedFace {
public:
    MarkedFace();

    // Signed distance from (x, y) to the face's edge, in pixels, negative inside.
    static double edgeDistance(const FacePose &pose, double x, double y);

    // The face's tone at a point on it: 1 its white, 0 the numeral's ink, kBevelTone on the
    // numeral's left edges, which catch the light.
    double tone(const FacePose &pose, double x, double y) const;

    static constexpr double kBevelTone = 0.42;

private:
    Lettering numeral_;
};

} // namespace art
