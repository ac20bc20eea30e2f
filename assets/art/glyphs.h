#pragma once

#include <string_view>
#include <vector>

namespace art {

struct Point {
    double x = 0;
    double y = 0;
};

// A pen stroke through the points: straight pieces of one width, joined round, its two ends
// cut square across the stroke unless `roundEnds`.
struct Stroke {
    std::vector<Point> points;
    bool roundEnds = false;

    bool covers(Point p, double halfWidth) const;
};

// A capital or figure in units of the cap height: x from 0 to `width`, y from 0 at the cap line
// to 1 at the baseline. Ink beyond those two lines is cut away, which squares off the strokes
// that run past them.
struct Glyph {
    double width = 0;
    std::vector<Stroke> strokes;
};

// The shape of `c` (capitals, figures, full stop and space) drawn with a pen `strokeWidth` wide.
Glyph glyphFor(char c, double strokeWidth);

// One line of lettering drawn with one pen, in units of the cap height with its origin at the
// top left of the first letter.
class Lettering {
public:
    Lettering(std::string_view text, double strokeWidth, double letterSpacing);

    double width() const { return width_; }
    bool covers(Point p) const;

private:
    struct Placed {
        double left;
        Glyph glyph;
    };

    std::vector<Placed> letters_;
    double halfWidth_;
    double width_ = 0;
};

} // namespace art
