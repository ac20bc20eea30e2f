#ifndef DISPLAYAREA_H
#define DISPLAYAREA_H

#include <QColor>
#include <QImage>
#include <QRect>

#include <QString>

#include <array>
#include <functional>
#include <optional>

// The places in the client area that a person looks at, in pixels from its top-left corner.
namespace Client {
// The about picture box and the display picture box fill the same rectangle.
constexpr QRect displayArea{8, 8, 153, 161};
// The answer label keeps its top-left corner and its width and grows downward, at most to the
// bottom of the display area.
constexpr QRect answerLabel{65, 64, 40, 14};
constexpr QRect answerLabelColumn{65, 64, 40, 105};
constexpr QRect questionButton{8, 176, 153, 25};
constexpr QRect endButton{7, 208, 52, 25};
constexpr QRect aboutButton{63, 208, 98, 24};
// A spot of bare background near the top-left corner, which shows even where the screen is
// smaller than the window.
constexpr QPoint background{3, 3};
constexpr QColor backColour{0, 64, 64};
constexpr QColor endButtonColour{0, 128, 128};
constexpr QColor answerColour{0, 255, 255};
} // namespace Client

// What the display area shows and whether the answer shows over it.
struct Scene
{
    std::optional<int> picture; // a frame number, DisplayAreaLooks::aboutPicture, or unknown
    bool answerShows = false;

    bool operator==(const Scene &) const = default;

    bool showsAbout() const;
    bool shows(int firstFrame, int lastFrame) const
    {
        return picture && *picture >= firstFrame && *picture <= lastFrame;
    }
    QString toString() const;
};

// What the display area can show: the about picture or one of the fifteen frames, each drawn
// as a picture box draws it, stretched inside a one-pixel black border. They are drawn here from
// the program's own built-in pictures, so the comparison holds whatever those pictures look like.
class DisplayAreaLooks
{
public:
    static constexpr int aboutPicture = -1;

    // The looks in full colour, or passed through `asShown` to look as a screen with fewer
    // shades shows them.
    explicit DisplayAreaLooks(const std::function<QImage(const QImage &)> &asShown = {});

    // Which picture a grab of the display area shows (a frame number, or aboutPicture), or
    // nothing when it matches none closely. The answer label's column is left out of the
    // comparison, so a frame is still told while the answer shows over it.
    std::optional<int> identify(const QImage &displayArea) const;

    // Whether a grab of the display area shows that picture and nothing over it, the answer
    // label's column included.
    bool showsOnly(const QImage &displayArea, int picture) const;

    const QImage &look(int picture) const;

    // What a grab of the whole client area shows in its display area.
    Scene sceneIn(const QImage &client) const;

private:
    std::array<QImage, 16> m_looks; // frames 0 to 14, then the about picture
};

// Whether a pixel is drawn in the answer label's colour, or in a blend of it with black. Only
// inside the display area: the face of "End" is of a like colour.
bool isAnswerInk(QColor pixel);
// How many pixels of a grab are answer ink.
int answerInkCount(const QImage &image);

#endif // DISPLAYAREA_H
