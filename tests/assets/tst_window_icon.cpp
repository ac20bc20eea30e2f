// The window icon, decoded by Qt: a black disc that fills the square, lit from the left by a
// pale crescent, with a grey rim (32 by 32) or four dark yellow pixels (16 by 16) on its lower
// right, transparent outside it.

#include "picture_files.h"

#include <QImageReader>
#include <QtTest>

#include <map>

namespace {

using pictures::kBlack;
constexpr QRgb kOlive = 0xff808000;
constexpr QRgb kGrey = 0xff808080;
constexpr QRgb kYellow = 0xffffff00;
using pictures::kWhite;

// Coordinates outside the image count as not opaque. The bounds test has to come first, as onEdge
// and disc ask about neighbours such as x = -1 or x = size.
bool opaque(const QImage &image, int x, int y)
{
    return image.rect().contains(x, y) && qAlpha(image.pixel(x, y)) == 255;
}

// On the disc's edge: a pixel of it beside one that is not.
bool onEdge(const QImage &image, int x, int y)
{
    return !opaque(image, x - 1, y) || !opaque(image, x + 1, y) || !opaque(image, x, y - 1)
        || !opaque(image, x, y + 1);
}

bool crescent(QRgb c)
{
    return c == kYellow || c == kWhite;
}

} // namespace

class WindowIcon : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before the other tests and skips them if it fails, so they can take both
    // images as loaded.
    void initTestCase()
    {
        QImageReader reader(pictures::path(QStringLiteral("icon.ico")));
        QCOMPARE(reader.imageCount(), 2);
        for (int i = 0; i < 2; ++i) {
            QVERIFY2(reader.jumpToImage(i), "each image of the icon can be reached");
            const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
            // A failed read gives a null image, which stays null through the conversion and is
            // caught here.
            QVERIFY2(!image.isNull() && image.width() == image.height(), "each image decodes square");
            images_[image.width()] = image;
        }
        // The map keeps one image per width, so two images of the same size would leave the other
        // count at 0.
        QVERIFY2(images_.count(32) == 1 && images_.count(16) == 1, "the icon holds a 32 by 32 and a 16 by 16 image");
    }

    void disc_data() { pictures::iconSizeTable(); }

    void disc()
    {
        QFETCH(int, size);
        // operator[] would add an empty image for an unknown size, so the test table may name only
        // sizes that initTestCase stored.
        const QImage &image = images_[size];
        int opaquePixels = 0;
        int black = 0;
        for (int y = 0; y < size; ++y) {
            int left = -1;
            int right = -1;
            for (int x = 0; x < size; ++x) {
                const QRgb c = image.pixel(x, y);
                if (!opaque(image, x, y)) {
                    QVERIFY2(qAlpha(c) == 0, qPrintable(QStringLiteral("(%1, %2) is transparent or opaque").arg(x).arg(y)));
                    continue;
                }
                // right holds the last opaque column so far; a gap, such as column 9 followed by
                // 11, fails because 9 is not 10.
                QVERIFY2(right < 0 || right == x - 1, qPrintable(QStringLiteral("row %1 of the disc is unbroken").arg(y)));
                left = left < 0 ? x : left;
                right = x;
                ++opaquePixels;
                black += c == kBlack;
                QVERIFY2(c == kBlack || c == kOlive || c == kGrey || crescent(c),
                         qPrintable(QStringLiteral("(%1, %2) is black, dark yellow, grey, yellow or white").arg(x).arg(y)));
                if (crescent(c)) {
                    QVERIFY2(2 * x < size, "the crescent lies on the left, toward the light");
                    // Looking right and down is enough: the pairs to the left and above were
                    // compared when the loop stood on those pixels.
                    for (const QPoint next : {QPoint(x + 1, y), QPoint(x, y + 1)}) {
                        const bool alternates = !opaque(image, next.x(), next.y())
                            || !crescent(image.pixel(next)) || image.pixel(next) != c;
                        QVERIFY2(alternates, qPrintable(QStringLiteral("yellow and white alternate like the "
                                                                       "squares of a chessboard at (%1, %2)")
                                                            .arg(x).arg(y)));
                    }
                }
            }
            // Equal margins on both sides: columns 4 to 27 of 32 add up to 31. left stays -1 in a
            // row with no opaque pixel, so every row, the top and bottom ones included, must hold
            // part of the disc.
            QVERIFY2(left >= 0 && left + right == size - 1,
                     qPrintable(QStringLiteral("row %1 of the disc is centred").arg(y)));
            // Covers the middle half, rows 8 to 23 of 32 or 4 to 11 of 16; nearer the top and
            // bottom the left edge may have another colour.
            if (y >= size / 4 && y < size - size / 4)
                QVERIFY2(crescent(image.pixel(left, y)), qPrintable(QStringLiteral("the crescent edges row %1").arg(y)));
        }
        QVERIFY2(opaque(image, 0, size / 2) && opaque(image, size - 1, size / 2), "the disc fills the square");
        QVERIFY2(2 * black > opaquePixels, "the disc is black");
    }

    // The side away from the light: a grey rim along the 32 by 32 disc's lower right, four
    // pixels of dark yellow on the 16 by 16 disc's edge instead.
    void lowerRight_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QRgb>("shade");
        QTest::addColumn<int>("least");
        QTest::addColumn<int>("most");
        // least and most bound the pixel count: the rim may vary between 6 and 32 pixels, while
        // the small image must have exactly 4.
        QTest::newRow("32x32") << 32 << kGrey << 6 << 32;
        QTest::newRow("16x16") << 16 << kOlive << 4 << 4;
    }

    void lowerRight()
    {
        QFETCH(int, size);
        QFETCH(QRgb, shade);
        QFETCH(int, least);
        QFETCH(int, most);
        const QImage &image = images_[size];
        const QRgb other = shade == kGrey ? kOlive : kGrey;
        int count = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb c = image.pixel(x, y);
                // Bites on the 16 by 16 image, where other is grey; at size 32 the last term lets
                // every colour through.
                QVERIFY2(!opaque(image, x, y) || c != other || size == 32,
                         "the small image has no grey rim");
                if (!opaque(image, x, y) || c != shade)
                    continue;
                ++count;
                // The lower right quarter starts at column and row 16 of 32, or 8 of 16. onEdge
                // looks only at the neighbours, so the pixel itself must already be known to be
                // opaque.
                QVERIFY2(2 * x >= size && 2 * y >= size && onEdge(image, x, y),
                         qPrintable(QStringLiteral("(%1, %2) lies on the disc's lower right edge").arg(x).arg(y)));
            }
        }
        QVERIFY2(count >= least && count <= most, qPrintable(QStringLiteral("%1 pixels of that shade").arg(count)));
    }

private:
    std::map<int, QImage> images_;
};

QTEST_GUILESS_MAIN(WindowIcon)
#include "tst_window_icon.moc"
