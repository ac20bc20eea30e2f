#pragma once

#include "ico_file.h"

namespace art {

// The window icon's image of 32 or 16 pixels square: a black disc lit from the left, a pale
// crescent of yellow and white along its left edge, transparent outside the disc.
IconImage windowIcon(int size);

} // namespace art
