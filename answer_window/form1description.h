#ifndef FORM1DESCRIPTION_H
#define FORM1DESCRIPTION_H

#include "platform/description.h"

#include <array>

// The program's one window: its own properties, then its 27 controls in the description's
// order, which is also the z-order (the first drawn in front). Places and sizes in twips,
// colours as 0x00BBGGRR.
extern const FormDescription form1Description;
extern const std::array<ControlDescription, 27> form1Controls;

#endif // FORM1DESCRIPTION_H
