#ifndef PLACEMENT_H
#define PLACEMENT_H

#include <QRect>

#include <algorithm>

// Where a window whose outer edges (its frame included) are `window` stands on a screen whose
// free area is `screen`: where it is, wherever it fits there; moved the least distance that puts
// it wholly on the screen where it does not; and along a side where it is larger than the
// screen, against the screen's left or top edge, so that its title bar stays in reach. Only the
// place changes, never the size.
constexpr QRect placedOnScreen(const QRect &window, const QRect &screen)
{
    const auto along = [](int start, int length, int screenStart, int screenLength) {
        if (length > screenLength)
            return screenStart;
        return std::clamp(start, screenStart, screenStart + screenLength - length);
    };
    return QRect(along(window.x(), window.width(), screen.x(), screen.width()),
                 along(window.y(), window.height(), screen.y(), screen.height()), window.width(),
                 window.height());
}

#endif // PLACEMENT_H
