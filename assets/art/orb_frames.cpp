#include "orb_frames.h"

#include "shapes.h"
#include "sphere.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

namespace art {

namespace {

constexpr int kFrameWidth = 99;
constexpr int kFrameHeight = 97;
// The scene fills the frame but for two white columns on the right and two white rows below.
constexpr int kSceneWidth = 97;
constexpr int kSceneHeight = 95;

// The answer window as the viewer sees it in one frame.
struct WindowPose {
    double centreX;
    double centreY;
    double halfWidth;
    double halfHeight;
    // Still coming up over the bottom: below its middle the window runs down to the outline.
    bool risingFromBelow;
    // The window may stand out of the outline by one pixel, its ring running just outside it.
    bool standsOut;
};

struct FrameScript {
    std::optional<FacePose> face;
    std::optional<WindowPose> window;
};

constexpr FacePose facing(double centreY, double halfHeight, double numeralCentreY,
                          double numeralScale, bool overTheTop = false)
{
    return {48, centreY, 20, halfHeight, overTheTop, numeralCentreY, numeralScale};
}

constexpr WindowPose window(double centreX, double centreY, double halfWidth, double halfHeight,
                            bool risingFromBelow = false, bool standsOut = false)
{
    return {centreX, centreY, halfWidth, halfHeight, risingFromBelow, standsOut};
}

// The turn, frame by frame: the face rises, flattens and goes over the top; the window comes
// up from below and rounds out until it faces the viewer. A face gives its middle row and
// half-height, then the numeral's middle row and how flat it is; once over the top, its middle
// sits about row 14, where its sides meet the outline. A window gives its middle, half-width
// and half-height.
constexpr std::array<FrameScript, kFrameCount> kTurn{{
    {facing(39.5, 18.5, 39.5, 1.0), {}},
    {facing(32.5, 17.5, 32.5, 0.946), {}},
    {facing(26.0, 16.0, 26.0, 0.865), {}},
    {facing(14.3, 18.7, 19.1, 0.742, true), {}},
    {facing(14.3, 16.7, 17.6, 0.617, true), {}},
    {facing(14.3, 10.7, 15.35, 0.43, true), {}},
    {facing(14.5, 5.5, 14.0, 0.25), {}},
    {facing(13.0, 0.6, 11.1, 0.125, true), {}},
    {{}, window(48, 80, 19.5, 2.4, true)},
    {{}, window(48, 76, 20.5, 10.5, false, true)},
    {{}, window(48.5, 70, 21, 13.5)},
    {{}, window(48, 61.5, 20.5, 17)},
    {{}, window(48, 54.5, 20.5, 19)},
    {{}, window(48, 47, 20.5, 20.5)},
    {{}, window(48, 47, 20.5, 20.5)},
}};

bool onOrb(int x, int y)
{
    return insideEllipse(x - kFrameOrb.centreX, y - kFrameOrb.centreY, kFrameOrb.halfWidth,
                         kFrameOrb.halfHeight);
}

bool onOutline(int x, int y)
{
    return onOrb(x, y)
        && (!onOrb(x - 1, y) || !onOrb(x + 1, y) || !onOrb(x, y - 1) || !onOrb(x, y + 1));
}

bool inWindow(const WindowPose &pose, int x, int y)
{
    const bool onBall = onOrb(x, y)
        || (pose.standsOut
            && (onOrb(x - 1, y) || onOrb(x + 1, y) || onOrb(x, y - 1) || onOrb(x, y + 1)));
    if (!onBall)
        return false;
    const double dx = x - pose.centreX;
    const double dy = y - pose.centreY;
    if (pose.risingFromBelow && dy >= 0)
        return std::abs(dx) <= pose.halfWidth;
    return insideEllipse(dx, dy, pose.halfWidth, pose.halfHeight);
}

bool onRing(const WindowPose &pose, int x, int y)
{
    return !inWindow(pose, x - 1, y) || !inWindow(pose, x + 1, y) || !inWindow(pose, x, y - 1)
        || !inWindow(pose, x, y + 1);
}

// The background darkens one step of the grid's green every 94/32 rows, from level 48 in row 0
// through 32 in row 47 to 16 in row 94.
Rgb background(int row)
{
    return gridGrey(48 - (32 * row + 47) / 94);
}

// The ring has the grey of the background's darkest rows; nothing else on the orb does.
constexpr Rgb kRingColour = gridGrey(16);

// The orb's tones by level. Its dark greys and its two near-whites are its own; its middle
// greys are the background's, so that whatever the face or the window hides, every frame keeps
// to much the same few colours. Level 16 takes a grey beside the ring's, which stays the ring's
// alone.
Rgb orbColour(int level)
{
    if (level <= 0)
        return kBlack;
    if (level == 16)
        return gridColour(8, 15, 8);
    if (level <= 48)
        return gridGrey(level);
    return gridGrey(level <= 57 ? 54 : 60);
}

// The face's tone over one pixel, from a grid of samples across it.
double averageTone(const MarkedFace &face, const FacePose &pose, int x, int y)
{
    constexpr int kSamples = 6;
    double sum = 0;
    for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
            sum += face.tone(pose, x + (i + 0.5) / kSamples - 0.5, y + (j + 0.5) / kSamples - 0.5);
        }
    }
    return sum / (kSamples * kSamples);
}

} // namespace

FacePose faceTowardViewer()
{
    return *kTurn.front().face;
}

Raster OrbFrames::frame(int index) const
{
    const FrameScript &script = kTurn[static_cast<std::size_t>(index)];
    Raster picture(kFrameWidth, kFrameHeight, kWhite);
    for (int y = 0; y < kSceneHeight; ++y) {
        for (int x = 0; x < kSceneWidth; ++x) {
            const Rgb behind = background(y);
            picture.set(x, y, behind);
            if (script.window && inWindow(*script.window, x, y)) {
                picture.set(x, y, onRing(*script.window, x, y) ? kRingColour : kBlack);
                continue;
            }
            if (!onOrb(x, y))
                continue;

            double level = surfaceLevel((x - kFrameOrb.centreX) / kFrameOrb.halfWidth,
                                        (y - kFrameOrb.centreY) / kFrameOrb.halfHeight);
            if (script.face) {
                // The outline stays hard: on it the face is either fully there or not at all.
                const bool edge = onOutline(x, y);
                double cover = coverage(MarkedFace::edgeDistance(*script.face, x, y));
                if (edge)
                    cover = cover >= 1 ? 1 : 0;
                if (cover > 0) {
                    double tone = averageTone(face_, *script.face, x, y);
                    if (edge)
                        tone = tone >= 0.5 ? 1 : 0;
                    if (cover >= 1 && tone >= 1) {
                        picture.set(x, y, kWhite);
                        continue;
                    }
                    level = cover * tone * 63 + (1 - cover) * level;
                }
            }
            // A step darker wherever the orb would take the background's grey of its row, so
            // the orb never melts into what lies behind it.
            const int step = static_cast<int>(std::floor(level + 0.5));
            const Rgb colour = orbColour(step);
            picture.set(x, y, colour == behind ? orbColour(step - 1) : colour);
        }
    }
    return picture;
}

} // namespace art
