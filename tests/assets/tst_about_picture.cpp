// The about picture, decoded by Qt: its colours, the title in two lines across the upper third,
// the orb with its face in the lower middle and the credit line along the bottom.

#include "picture_files.h"

#include <QSet>
#include <QtTest>

#include <QList>

namespace {

constexpr int kSize = 225;
using pictures::kWhite;
using pictures::kBlack;

QRect box(int left, int right, int top, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Runs of consecutive rows, as first and last row.
QList<std::pair<int, int>> runs(const QList<int> &rows)
{
    QList<std::pair<int, int>> found;
    for (const int row : rows) {
        if (!found.empty() && found.back().second == row - 1)
            found.back().second = row;
        else
            found.push_back({row, row});
    }
    return found;
}

} // namespace

class AboutPicture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        image_ = pictures::decoded(QStringLiteral("about.bmp"));
        QVERIFY2(image_.size() == QSize(kSize, kSize), "the about picture decodes to 225 by 225 pixels");
    }

    void colours()
    {
        QSet<QRgb> distinct;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                QVERIFY2(pictures::onGrid(image_.pixel(x, y)),
                         qPrintable(QStringLiteral("pixel (%1, %2) lies on the 16-bit grid").arg(x).arg(y)));
                distinct.insert(image_.pixel(x, y));
            }
        }
        QVERIFY2(distinct.size() == 1264, qPrintable(QStringLiteral("1,264 colours, not %1").arg(distinct.size())));
    }

    // The white of the lettering and of the face shows only where they lie: the title in two
    // large lines across the upper third, the face in the orb, the credit in smaller letters
    // along the bottom.
    void whiteLettering()
    {
        QList<int> rows;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (image_.pixel(x, y) == kWhite) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        const auto bands = runs(rows);
        QVERIFY2(bands.size() == 4, "white shows in the two title lines, the face and the credit line");
        const auto title1 = bands[0];
        const auto title2 = bands[1];
        QVERIFY2(title2.second < 75, "the title lies in the upper third");
        for (const auto &line : {title1, title2})
            QVERIFY2(line.second - line.first + 1 >= 24, "the title's capitals are large");
        const QRect title = pictures::boxOf(box(0, kSize - 1, 0, title2.second), [&](int x, int y) {
            return image_.pixel(x, y) == kWhite;
        });
        QVERIFY2(title.width() >= kSize / 2, "the title runs across the picture");

        QVERIFY2(bands[2].first >= 90 && bands[2].second <= 205, "the face lies within the orb");
        const auto credit = bands[3];
        QVERIFY2(credit.first >= 207 && credit.second <= 221, "the credit runs along about rows 207 to 221");
        QVERIFY2(2 * (credit.second - credit.first + 1) < title1.second - title1.first + 1,
                 "the credit's letters are smaller than the title's");
    }

    // The orb, about columns 51 to 170 and rows 90 to 205: its black body, the only pure black
    // of the picture, fills most of that (light from the glows catches its rim), and its white
    // face looks at the viewer from the middle of it.
    void orb()
    {
        const QRect about = box(51, 170, 90, 205);
        const QRect whole = box(0, kSize - 1, 0, kSize - 1);
        const QRect orb = pictures::boxOf(whole, [&](int x, int y) { return image_.pixel(x, y) == kBlack; });
        QVERIFY2(about.adjusted(-3, -3, 3, 3).contains(orb) && 5 * orb.width() >= 4 * about.width()
                     && 5 * orb.height() >= 4 * about.height(),
                 qPrintable(QStringLiteral("the orb lies about columns 51-170, rows 90-205, not %1-%2, %3-%4")
                                .arg(orb.left()).arg(orb.right()).arg(orb.top()).arg(orb.bottom())));
        const QRect face = pictures::boxOf(orb, [&](int x, int y) { return image_.pixel(x, y) == kWhite; });
        QVERIFY2(face.width() >= orb.width() / 3 && std::abs(face.center().x() - orb.center().x()) <= 3
                     && face.center().y() < orb.center().y() && face.bottom() > orb.center().y(),
                 "the marked face looks at the viewer from the middle of the orb");
    }

    // The ground is dark, nearly black, lit by soft glows of colour.
    void ground()
    {
        int pixels = 0;
        long brightness = 0;
        int coloured = 0;
        for (int y = 80; y < 205; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (x >= 45 && x <= 176)
                    continue; // the orb and its halo
                const QRgb c = image_.pixel(x, y);
                ++pixels;
                brightness += qGray(c);
                const int chroma = qMax(qRed(c), qMax(qGreen(c), qBlue(c))) - qMin(qRed(c), qMin(qGreen(c), qBlue(c)));
                coloured += chroma >= 40;
            }
        }
        QVERIFY2(brightness < 60L * pixels, "the ground is dark");
        QVERIFY2(coloured * 4 > pixels, "glows of colour light the ground");
    }

private:
    QImage image_;
};

QTEST_GUILESS_MAIN(AboutPicture)
#include "tst_about_picture.moc"
