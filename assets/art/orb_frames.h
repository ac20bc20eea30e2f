#pragma once

#include "face.h"
#include "raster.h"

namespace art {

constexpr int kFrameCount = 15;

// The orb as the frames draw it: its centre and its half-width and half-height, in a frame's
// pixels.
struct OrbPlacement {
    double centreX;
    double centreY;
    double halfWidth;
    double halfHeight;
};

// The outline takes the pixels whose centres lie inside: 76 columns (10 to 85) by 77 rows
// (9 to 85).
constexpr OrbPlacement kFrameOrb{47.5, 47.0, 38.0, 38.5};

// The marked face as frame 0 shows it, looking at the viewer.
FacePose faceTowardViewer();

// The fifteen frames of the orb turning from its marked face (frame 0) to its answer window
// (frames 13 and 14, the same picture).
class OrbFrames {
public:
    Raster frame(int index) const;

private:
    MarkedFace face_;
};

} // namespace art
