/*
 * Draws a reference look for each built-in picture and tells which one a grab shows by the mean
 * colour difference from each look. The constructor fills the table of looks, and the comparisons
 * afterwards only read it. For a whole client grab, sceneIn() cuts out two areas and judges them
 * independently: identify() names the picture, and the count of ink pixels tells whether the
 * answer shows.
 */
#include "displayarea.h"

#include "platform/virtualwindowsystem.h"

#include <QPainter>

#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr std::size_t aboutSlot = 15;

std::string pictureName(int picture)
{
    if (picture == DisplayAreaLooks::aboutPicture)
        return "about.bmp";
    return QStringLiteral("frame%1.bmp").arg(picture, 2, 10, QLatin1Char('0')).toStdString();
}

// The about picture's number is -1, which would be a huge index as std::size_t, so it takes the
// slot after frames 0 to 14.
std::size_t slotOf(int picture)
{
    return picture == DisplayAreaLooks::aboutPicture ? aboutSlot : std::size_t(picture);
}

QImage drawnInDisplayArea(const QImage &picture)
{
    QImage look(Client::displayArea.size(), QImage::Format_RGB32);
    look.fill(Qt::black);
    QPainter painter(&look);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched to 151 by 159 pixels from (1, 1), so the black fill stays visible
    // as the border of the 153 by 161 look.
    painter.drawImage(QRect(QPoint(1, 1), Client::displayArea.size() - QSize(2, 2)), picture);
    return look;
}

// The mean difference per colour channel, over the pixels outside `leftOut`.
double meanDifference(const QImage &a, const QImage &b, const QRect &leftOut)
{
    qint64 sum = 0;
    qint64 count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (leftOut.contains(x, y))
                continue;
            sum += std::abs(qRed(lineA[x]) - qRed(lineB[x]))
                   + std::abs(qGreen(lineA[x]) - qGreen(lineB[x]))
                   + std::abs(qBlue(lineA[x]) - qBlue(lineB[x]));
            count += 3;
        }
    }
    // With no pixel compared, the largest double keeps an empty comparison from passing as a
    // match.
    return count ? double(sum) / double(count) : std::numeric_limits<double>::max();
}

} // namespace

DisplayAreaLooks::DisplayAreaLooks(const std::function<QImage(const QImage &)> &asShown)
{
    VirtualWindowSystem system;
    for (int picture = aboutPicture; picture < 15; ++picture) {
        const QImage look = drawnInDisplayArea(system.decodePicture(pictureName(picture)));
        m_looks[slotOf(picture)] = asShown ? asShown(look) : look;
    }
}

const QImage &DisplayAreaLooks::look(int picture) const
{
    return m_looks[slotOf(picture)];
}

// Drawn the same way from the same pictures, the right one matches all but exactly; the margin
// only allows for rounding in the stretch.
constexpr double closeEnough = 2.0;

bool DisplayAreaLooks::showsOnly(const QImage &displayArea, int picture) const
{
    // The size check must come first, as it guards the pixel comparison. The null rectangle
    // contains no point, so every pixel counts.
    return displayArea.size() == Client::displayArea.size()
           && meanDifference(displayArea.convertToFormat(QImage::Format_RGB32), look(picture), QRect())
                  < closeEnough;
}

std::optional<int> DisplayAreaLooks::identify(const QImage &displayArea) const
{
    if (displayArea.size() != Client::displayArea.size())
        return std::nullopt;
    const QImage grabbed = displayArea.convertToFormat(QImage::Format_RGB32);
    // The column is given in client coordinates, the grab starts at the display area's corner:
    // (65, 64) becomes (57, 56).
    const QRect leftOut = Client::answerLabelColumn.translated(-Client::displayArea.topLeft());
    std::optional<int> best;
    // Starting at the limit makes one test do both jobs: a look must be under 2.0 and beat the
    // best so far. On a tie the earlier picture stays.
    double bestDifference = closeEnough;
    for (int picture = aboutPicture; picture < 15; ++picture) {
        const double difference = meanDifference(grabbed, look(picture), leftOut);
        if (difference < bestDifference) {
            bestDifference = difference;
            best = picture;
        }
    }
    return best;
}

Scene DisplayAreaLooks::sceneIn(const QImage &client) const
{
    if (client.isNull())
        return {};
    return {identify(client.copy(Client::displayArea)),
            answerInkCount(client.copy(Client::answerLabelColumn)) > 0};
}

bool Scene::showsAbout() const
{
    // An unknown picture is an empty optional, which never equals -1.
    return picture == DisplayAreaLooks::aboutPicture;
}

QString Scene::toString() const
{
    const QString shown = !picture ? QStringLiteral("nothing known")
                          : showsAbout() ? QStringLiteral("about")
                                         : QStringLiteral("frame %1").arg(*picture);
    return answerShows ? shown + QStringLiteral(" + answer") : shown;
}

bool isAnswerInk(QColor pixel)
{
    // Cyan over black, anti-aliased: no red, green and blue rising together. No frame has such
    // a colour: the orb's frames are greys and white.
    return pixel.red() < 48 && pixel.green() > 96 && std::abs(pixel.green() - pixel.blue()) < 48;
}

int answerInkCount(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += isAnswerInk(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}
