#pragma once

#include "face.h"
#include "raster.h"

namespace art {

constexpr int kFrameCount = 15;

// The fifteen frames of the orb turning from its marked face (frame 0) to its answer window
// (frames 13 and 14, the same picture).
class OrbFrames {
public:
    Raster frame(int index) const;

private:
    MarkedFace face_;
};

} // namespace art
