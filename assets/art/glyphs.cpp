#include "glyphs.h"

#include <array>
#include <cstddef>

namespace art {

namespace {

// Points of the unit circle every 5 degrees, angles clockwise from the right since y runs
// down. Computed at compile time from series in plain arithmetic, so no library trigonometry
// (which may round differently from one machine to the next) enters the pictures.
constexpr int kDegreesPerStep = 5;
constexpr int kSteps = 360 / kDegreesPerStep;

constexpr double seriesCos(double a)
{
    double term = 1;
    double sum = 1;
    for (int n = 1; n < 20; ++n) {
        term *= -a * a / ((2 * n - 1) * (2 * n));
        sum += term;
    }
    return sum;
}

constexpr std::array<Point, kSteps> kUnitCircle = [] {
    constexpr double kPi = 3.14159265358979323846;
    std::array<Point, kSteps> points{};
    for (int i = 0; i < kSteps; ++i) {
        const double angle = kPi * (i * kDegreesPerStep) / 180.0;
        points[static_cast<std::size_t>(i)] = {seriesCos(angle), seriesCos(angle - kPi / 2)};
    }
    return points;
}();

// Appends the arc of the ellipse about `centre` from angle `from` to `to` (degrees, multiples of
// 5, either way round).
void appendArc(std::vector<Point> &points, Point centre, double rx, double ry, int from, int to)
{
    const int step = to >= from ? kDegreesPerStep : -kDegreesPerStep;
    for (int angle = from;; angle += step) {
        const Point unit = kUnitCircle[static_cast<std::size_t>(((angle % 360) + 360) % 360
                                                                / kDegreesPerStep)];
        points.push_back({centre.x + rx * unit.x, centre.y + ry * unit.y});
        if (angle == to)
            break;
    }
}

Stroke line(Point from, Point to)
{
    return {{from, to}, false};
}

// `from` moved away from `to` along their line by half their distance, so that a stroke
// aimed at a corner of the letter runs past the line that cuts it there.
Point beyond(Point from, Point to)
{
    return {from.x + (from.x - to.x) / 2, from.y + (from.y - to.y) / 2};
}

Glyph ring(double width, double h)
{
    Stroke outline;
    appendArc(outline.points, {width / 2, 0.5}, width / 2 - h, 0.5 - h, 0, 360);
    return {width, {outline}};
}

// Strokes that run past the cap line or the baseline are cut square there.
constexpr double kAbove = -0.5;
constexpr double kBelow = 1.5;

} // namespace

bool Stroke::covers(Point p, double halfWidth) const
{
    const double limit = halfWidth * halfWidth;
    const auto nearPoint = [&](Point q) {
        const double dx = p.x - q.x;
        const double dy = p.y - q.y;
        return dx * dx + dy * dy <= limit;
    };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point a = points[i];
        const Point b = points[i + 1];
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double length2 = ex * ex + ey * ey;
        if (length2 == 0)
            continue;
        const double t = ((p.x - a.x) * ex + (p.y - a.y) * ey) / length2;
        if (t >= 0 && t <= 1 && nearPoint({a.x + t * ex, a.y + t * ey}))
            return true;
        if (i > 0 && nearPoint(a))
            return true;
    }
    return roundEnds && (nearPoint(points.front()) || nearPoint(points.back()));
}

Glyph glyphFor(char c, double strokeWidth)
{
    const double h = strokeWidth / 2;
    switch (c) {
    case 'A': {
        const double w = 0.86;
        const Point apex{w / 2, -h * 0.7};
        return {w, {{{beyond({h, 1}, apex), apex, beyond({w - h, 1}, apex)}, false},
                    line({0.2 * w, 0.72}, {0.8 * w, 0.72})}};
    }
    case 'E': {
        const double w = 0.58;
        return {w, {line({h, kAbove}, {h, kBelow}), line({h, h}, {w, h}),
                    line({h, 0.5}, {0.9 * w, 0.5}), line({h, 1 - h}, {w, 1 - h})}};
    }
    case 'N': {
        const double w = 0.74;
        return {w, {{{{h, kBelow}, {h, -0.02}, {w - h, 1.02}, {w - h, kAbove}}, false}}};
    }
    case 'O':
        return ring(0.86, h);
    case 'Q': {
        Glyph q = ring(0.86, h);
        q.strokes.push_back(line({0.52, 0.64}, {0.86, 1.1}));
        return q;
    }
    case 'R': {
        const double w = 0.7;
        const double bowlBottom = 0.54;
        const double r = (bowlBottom - h - h) / 2; // vertical half-height of the bowl's centre line
        const double bowlX = w - h - 0.24;
        Stroke bowl{{{h, h}, {bowlX, h}}, false};
        appendArc(bowl.points, {bowlX, h + r}, 0.24, r, 270, 450);
        bowl.points.push_back({h, bowlBottom - h});
        return {w, {line({h, kAbove}, {h, kBelow}), bowl,
                    line({bowlX - 0.04, bowlBottom - h}, {w - h * 0.8, 1.05})}};
    }
    case 'U': {
        const double w = 0.72;
        const double r = 0.36;
        Stroke u{{{h, kAbove}}, false};
        appendArc(u.points, {w / 2, 1 - h - r}, w / 2 - h, r, 180, 0);
        u.points.push_back({w - h, kAbove});
        return {w, {u}};
    }
    case 'V': {
        const double w = 0.84;
        const Point point{w / 2, 1 + h * 0.7};
        return {w, {{{beyond({h, 0}, point), point, beyond({w - h, 0}, point)}, false}}};
    }
    case '0':
        return ring(0.62, h);
    case '1': {
        const double w = 0.44;
        return {w, {line({w - h, kAbove}, {w - h, kBelow}), line({w - h, h * 0.9}, {0.02, 0.3})}};
    }
    case '7': {
        const double w = 0.875;
        return {w, {line({0, h}, {w, h}), line({w - h * 1.25, h}, {0.33, kBelow})}};
    }
    case '.': {
        const double w = 2 * h + 0.04;
        return {w, {{{{w / 2, 1 - h}, {w / 2, 1 - h}}, true}}};
    }
    default:
        return {0.34, {}};
    }
}

Lettering::Lettering(std::string_view text, double strokeWidth, double letterSpacing)
    : halfWidth_(strokeWidth / 2)
{
    for (const char c : text) {
        if (!letters_.empty())
            width_ += letterSpacing;
        letters_.push_back({width_, glyphFor(c, strokeWidth)});
        width_ += letters_.back().glyph.width;
    }
}

bool Lettering::covers(Point p) const
{
    if (p.y < 0 || p.y > 1)
        return false;
    for (const Placed &letter : letters_) {
        if (p.x < letter.left - halfWidth_ || p.x > letter.left + letter.glyph.width + halfWidth_)
            continue;
        const Point local{p.x - letter.left, p.y};
        for (const Stroke &stroke : letter.glyph.strokes) {
            if (stroke.covers(local, halfWidth_))
                return true;
        }
    }
    return false;
}

} // namespace art
