// The fifteen frames of the orb, decoded by Qt: the scene, the orb's outline and shading, and
// frame by frame where the marked face and the answer window's ring lie.

#include "picture_files.h"

#include <QtTest>

#include <QList>

namespace {

constexpr int kFrames = 15;
// The scene is two pixels smaller each way than the 99 by 97 picture; whiteStrips checks what is
// left over at the right and bottom.
constexpr int kSceneWidth = 97;
constexpr int kSceneHeight = 95;
using pictures::kBlack;
using pictures::kWhite;
// The background reaches this same colour at row 94, so a search for the ring also has to ask
// whether the pixel lies in the orb's span.
constexpr QRgb kRing = 0xff424142; // RGB (66, 65, 66)
// Searches for white stay inside this box, since the white strips beyond it would stretch the
// face's box to the picture's edge.
const QRect kScene(0, 0, kSceneWidth, kSceneHeight);

QRect box(int left, int right, int top, int bottom)
{
    // Both corners belong to the box: box(29, 67, 22, 57) is 39 columns wide and 36 rows high.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The orb's pixels in one row, from the first to the last that differs from the row's
// background; column 0 always shows the background.
struct Span {
    int left = -1;
    int right = -1;

    // A row without orb keeps both ends at -1, so two such rows compare equal and contains is
    // false for every column.
    bool empty() const { return left < 0; }
    bool contains(int x) const { return !empty() && x >= left && x <= right; }
    friend bool operator==(const Span &, const Span &) = default;
};

// Needs a frame of at least 97 by 95 pixels. The result has one Span for each of rows 0 to 94, so
// callers must not index it with the picture's rows 95 and 96.
QList<Span> orbRows(const QImage &frame)
{
    QList<Span> rows(kSceneHeight);
    for (int y = 0; y < kSceneHeight; ++y) {
        const QRgb background = frame.pixel(0, y);
        for (int x = 0; x < kSceneWidth; ++x) {
            if (frame.pixel(x, y) == background)
                continue;
            if (rows[y].empty())
                rows[y].left = x;
            // Moves on with each differing pixel and ends at the last one. A background-coloured
            // pixel between the two ends still counts as orb.
            rows[y].right = x;
        }
    }
    return rows;
}

bool darkerThanAnyBackground(QRgb c)
{
    // The darkest background, at row 94, has green 65. The ring has green 65 too, so it does not
    // pass as dark grey and callers name it separately.
    return qGreen(c) < 65;
}

bool nearWhite(QRgb c)
{
    // The lightest background is (198, 195, 198), well below 215, so only the highlight and the
    // face's soft edge can reach this.
    return c != kWhite && qMin(qRed(c), qMin(qGreen(c), qBlue(c))) >= 215;
}

// A table of one row a frame, from `first` to `last`.
void frameTable(int first = 0, int last = kFrames - 1)
{
    // The column name and type must match the QFETCH in the tests that use this table.
    QTest::addColumn<int>("frame");
    for (int frame = first; frame <= last; ++frame)
        QTest::newRow(qPrintable(QString::number(frame))) << frame;
}

QString at(int x, int y)
{
    return QStringLiteral(" (column %1, row %2)").arg(x).arg(y);
}

} // namespace

// frames_ and orbs_ are filled once by initTestCase and share the frame number as index; the tests
// only read them. Qt Test runs none of the tests if initTestCase fails, so they can index both
// lists without checking.
class OrbFrames : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (int index = 0; index < kFrames; ++index) {
            frames_.push_back(pictures::decoded(pictures::frameName(index)));
            // A wrong size returns here, before orbRows reads pixels that the picture might not
            // have.
            QVERIFY2(frames_.back().size() == QSize(99, 97),
                     qPrintable(pictures::frameName(index) + QStringLiteral(" decodes to 99 by 97 pixels")));
            orbs_.push_back(orbRows(frames_.back()));
        }
    }

    void faceAndRingBoxes_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QRect>("face");
        QTest::addColumn<QRect>("ring");
        // boxOf gives a null box when no pixel matches, so comparing with this one proves that the
        // face or the ring is absent. The face is present in frames 0 to 7 and the ring in frames
        // 8 to 14.
        const QRect none;
        QTest::newRow("0") << 0 << box(29, 67, 22, 57) << none;
        QTest::newRow("1") << 1 << box(29, 67, 16, 49) << none;
        QTest::newRow("2") << 2 << box(29, 67, 11, 41) << none;
        QTest::newRow("3") << 3 << box(29, 67, 9, 32) << none;
        QTest::newRow("4") << 4 << box(29, 67, 9, 30) << none;
        QTest::newRow("5") << 5 << box(29, 67, 9, 24) << none;
        QTest::newRow("6") << 6 << box(29, 67, 10, 19) << none;
        QTest::newRow("7") << 7 << box(30, 65, 9, 13) << none;
        QTest::newRow("8") << 8 << none << box(29, 67, 78, 85);
        QTest::newRow("9") << 9 << none << box(28, 68, 66, 86);
        QTest::newRow("10") << 10 << none << box(28, 69, 57, 83);
        QTest::newRow("11") << 11 << none << box(28, 68, 45, 78);
        QTest::newRow("12") << 12 << none << box(28, 68, 36, 73);
        QTest::newRow("13") << 13 << none << box(28, 68, 27, 67);
        QTest::newRow("14") << 14 << none << box(28, 68, 27, 67);
    }

    // The face is measured by its pure white, the ring by its grey inside the orb; nothing
    // else in the scene has either.
    void faceAndRingBoxes()
    {
        QFETCH(int, frame);
        QFETCH(QRect, face);
        QFETCH(QRect, ring);
        const QImage &image = frames_[frame];
        const auto &orb = orbs_[frame];
        const QRect faceBox = pictures::boxOf(kScene, [&](int x, int y) { return image.pixel(x, y) == kWhite; });
        // Without the span test the background of row 94 would match as well and pull the box down
        // to the scene's last row.
        const QRect ringBox = pictures::boxOf(kScene, [&](int x, int y) {
            return orb[y].contains(x) && image.pixel(x, y) == kRing;
        });
        QCOMPARE(faceBox, face);
        QCOMPARE(ringBox, ring);
    }

    void whiteStrips()
    {
        for (int frame = 0; frame < kFrames; ++frame) {
            for (int y = 0; y < 97; ++y) {
                for (int x = 0; x < 99; ++x) {
                    // True for columns 97 and 98 and for rows 95 and 96.
                    if (x >= kSceneWidth || y >= kSceneHeight)
                        QVERIFY2(frames_[frame].pixel(x, y) == kWhite,
                                 qPrintable(QStringLiteral("frame %1 is white").arg(frame) + at(x, y)));
                }
            }
        }
    }

    void backgroundGradient()
    {
        const QImage &frame = frames_[0];
        QCOMPARE(frame.pixel(0, 0), qRgb(198, 195, 198));
        QCOMPARE(frame.pixel(0, 47), qRgb(132, 130, 132));
        QCOMPARE(frame.pixel(0, 94), qRgb(66, 65, 66));
        // Counts the rows of the current colour, starting with row 0, which has no row above to
        // compare with.
        int band = 1;
        for (int y = 0; y < kSceneHeight; ++y) {
            const QRgb c = frame.pixel(0, y);
            for (int x = 0; x < kSceneWidth; ++x) {
                // Column 0 stands for its whole row, which lets the other tests compare background
                // pixels with that column alone.
                if (!orbs_[0][y].contains(x))
                    QVERIFY2(frame.pixel(x, y) == c, qPrintable(QStringLiteral("one colour a row") + at(x, y)));
            }
            if (y == 0)
                continue;
            const QRgb above = frame.pixel(0, y - 1);
            if (c == above) {
                ++band;
                continue;
            }
            // Green has 6 bits and red and blue 5, so each step lowers green by one level while
            // red may stay. Green goes from 195 / 4 = 48 to 65 / 4 = 16 in 32 steps; red goes from
            // 198 / 8 = 24 to 66 / 8 = 8 in only 16.
            QVERIFY2(qGreen(above) / 4 - qGreen(c) / 4 == 1 && qRed(c) == qBlue(c)
                         && qRed(above) / 8 - qRed(c) / 8 <= 1 && qRed(c) <= qRed(above),
                     qPrintable(QStringLiteral("the gradient darkens one grid step at row %1").arg(y)));
            QVERIFY2(band >= 2 && band <= 5,
                     qPrintable(QStringLiteral("the band ending at row %1 is 2 to 5 rows, not %2").arg(y - 1).arg(band)));
            band = 1;
        }
        // The loop measures a band when the next colour begins, which never happens for the last
        // one.
        QVERIFY2(band >= 2 && band <= 5, "the last band is 2 to 5 rows");
    }

    void backgroundSameInEveryFrame()
    {
        for (int frame = 1; frame < kFrames; ++frame) {
            for (int y = 0; y < kSceneHeight; ++y) {
                for (int x = 0; x < kSceneWidth; ++x) {
                    // Uses this frame's own spans, because the face or the ring can cover
                    // background that is bare in frame 0.
                    if (!orbs_[frame][y].contains(x))
                        QVERIFY2(frames_[frame].pixel(x, y) == frames_[0].pixel(0, y),
                                 qPrintable(QStringLiteral("frame %1 shows frame 0's background").arg(frame) + at(x, y)));
                }
            }
        }
    }

    // Frame 0's outline: a circle about 76 pixels across, columns 10 to 85 and rows 9 to 85,
    // each row centred on the middle of those columns and the rows mirrored about row 47.
    void outlineIsACircle()
    {
        const auto &orb = orbs_[0];
        QRect outline;
        for (int y = 0; y < kSceneHeight; ++y) {
            if (!orb[y].empty())
                outline |= box(orb[y].left, orb[y].right, y, y);
        }
        QCOMPARE(outline, box(10, 85, 9, 85));
        for (int y = 9; y <= 85; ++y) {
            // Centred means that the ends add up to 10 + 85 = 95.
            QVERIFY2(orb[y].left + orb[y].right == 95, qPrintable(QStringLiteral("row %1 is centred").arg(y)));
            QVERIFY2(orb[y] == orb[94 - y], qPrintable(QStringLiteral("row %1 mirrors row %2").arg(y).arg(94 - y)));
            // Rows 9 to 85 are 77 rows, hence the vertical radius of 38.5, and the 76 columns give
            // the horizontal 38. dy stays within 38 / 38.5, so the root below is never taken of a
            // negative number. At row 47 the half width is 38; at row 9 it is about 6.1, so that
            // row may be 12 or 14 pixels wide.
            const double dy = (y - 47) / 38.5;
            const double halfWidth = 38 * std::sqrt(1 - dy * dy);
            QVERIFY2(std::abs((orb[y].right - orb[y].left + 1) / 2.0 - halfWidth) <= 1,
                     qPrintable(QStringLiteral("row %1 lies on the circle").arg(y)));
        }
    }

    void outlineKeepsItsShape_data() { frameTable(1); }

    // The outline is frame 0's in every frame, but where the face crosses the top (frames 3
    // to 7) or the ring the bottom (8 and 9): there the face's white or the ring widens the
    // outermost rows by a few pixels, and in frame 9 the ring adds row 86.
    void outlineKeepsItsShape()
    {
        QFETCH(int, frame);
        const auto &orb = orbs_[frame];
        const bool faceOverTop = frame >= 3 && frame <= 7;
        const bool ringOverBottom = frame == 8 || frame == 9;
        for (int y = 0; y < kSceneHeight; ++y) {
            const Span outline = orbs_[0][y];
            if (orb[y] == outline)
                continue;
            // Row 13 is the last row of the face in frame 7, where it is about to leave over the
            // top.
            const bool mayWiden = (faceOverTop && y <= 13) || (ringOverBottom && y >= 80);
            QVERIFY2(mayWiden, qPrintable(QStringLiteral("row %1 keeps frame 0's outline").arg(y)));
            // The spans differ and frame 0 has none here, so this frame has orb pixels in a row
            // that was all background.
            if (outline.empty()) {
                QVERIFY2(frame == 9 && y == 86, qPrintable(QStringLiteral("row %1 lies outside the outline").arg(y)));
            } else {
                // Each side may grow by at most 6 pixels and neither may shrink. A row that lost
                // its orb altogether fails as well, since its right end is -1.
                QVERIFY2(orb[y].left <= outline.left && orb[y].right >= outline.right
                             && outline.left - orb[y].left <= 6 && orb[y].right - outline.right <= 6,
                         qPrintable(QStringLiteral("row %1 widens by a few pixels").arg(y)));
            }
            // Rows that get this far are at the top in a face frame or at the bottom in a ring
            // frame, so one colour decides for the whole frame. In row 86 of frame 9 the outline
            // is empty, and every pixel of the span has to be ring.
            const QRgb widening = faceOverTop ? kWhite : kRing;
            for (int x = orb[y].left; x <= orb[y].right; ++x) {
                if (!outline.contains(x))
                    QVERIFY2(frames_[frame].pixel(x, y) == widening,
                             qPrintable(QStringLiteral("the face or the ring widens the outline") + at(x, y)));
            }
        }
    }

    // No blending with the background: the outermost pixel of each row is the sphere's black or
    // dark grey, the face's white or the ring.
    void outlineIsHard()
    {
        for (int frame = 0; frame < kFrames; ++frame) {
            for (int y = 0; y < kSceneHeight; ++y) {
                for (const int x : {orbs_[frame][y].left, orbs_[frame][y].right}) {
                    // A row without orb has -1 at both ends and no pixel to look at.
                    if (x < 0)
                        continue;
                    const QRgb c = frames_[frame].pixel(x, y);
                    QVERIFY2(c == kWhite || c == kRing || darkerThanAnyBackground(c),
                             qPrintable(QStringLiteral("frame %1 stands hard against the background").arg(frame) + at(x, y)));
                }
            }
        }
    }

    void colours_data() { frameTable(); }

    void colours()
    {
        QFETCH(int, frame);
        const QImage &image = frames_[frame];
        QSet<QRgb> distinct;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Covers the whole picture, so the white of the strips is among the colours
                // counted below.
                QVERIFY2(pictures::onGrid(image.pixel(x, y)), qPrintable(QStringLiteral("on the 16-bit grid") + at(x, y)));
                distinct.insert(image.pixel(x, y));
            }
        }
        QVERIFY2(distinct.size() >= 51 && distinct.size() <= 53,
                 qPrintable(QStringLiteral("51 to 53 colours, not %1").arg(distinct.size())));
    }

    void onlyFramesThirteenAndFourteenAreTheSame()
    {
        QList<QByteArray> files;
        for (int frame = 0; frame < kFrames; ++frame)
            files.push_back(pictures::bytes(pictures::path(pictures::frameName(frame))));
        for (int a = 0; a < kFrames; ++a) {
            for (int b = a + 1; b < kFrames; ++b) {
                const bool same = a == 13 && b == 14;
                // Compares the bytes of the files, headers included, for each pair with a below b.
                // The test fails both when 13 and 14 differ and when any other pair is equal.
                QVERIFY2((files[a] == files[b]) == same,
                         qPrintable(QStringLiteral("frames %1 and %2 are %3").arg(a).arg(b).arg(same ? "one file" : "different")));
            }
        }
    }

    // Frame 1 differs from frame 0 only within the face, with its soft edge a pixel wide.
    void frameOneMovesOnlyTheFace()
    {
        // The two boxes are the face's rows 0 and 1 in faceAndRingBoxes_data and must change with
        // them. United and grown by one pixel they cover columns 28 to 68 and rows 15 to 58.
        const QRect faces = (box(29, 67, 22, 57) | box(29, 67, 16, 49)).adjusted(-1, -1, 1, 1);
        for (int y = 0; y < 97; ++y) {
            for (int x = 0; x < 99; ++x) {
                if (frames_[0].pixel(x, y) != frames_[1].pixel(x, y))
                    QVERIFY2(faces.contains(x, y), qPrintable(QStringLiteral("frames 0 and 1 differ only in the face") + at(x, y)));
            }
        }
    }

    // Frame 8 shows the most of the bare sphere: pure black over most of it, dark grey shading
    // on its upper left, and black on its lower right.
    void sphereIsBlackShadedUpperLeft()
    {
        const QImage &frame = frames_[8];
        int orbPixels = 0;
        int black = 0;
        int shaded = 0;
        QPoint shadingSum;
        for (int y = 0; y < kSceneHeight; ++y) {
            for (int x = 0; x < kSceneWidth; ++x) {
                if (!orbs_[8][y].contains(x))
                    continue;
                const QRgb c = frame.pixel(x, y);
                ++orbPixels;
                black += c == kBlack;
                // The highlight and the lit patch are too light to count here, so they add to
                // orbPixels but to neither black nor shaded.
                if (c != kBlack && c != kRing && darkerThanAnyBackground(c)) {
                    ++shaded;
                    shadingSum += QPoint(x, y);
                }
                // The ring is allowed because in frame 8 it spans columns 29 to 67 and rows 78 to
                // 85, which reaches into this corner.
                if (x >= 53 && y >= 53)
                    QVERIFY2(c == kBlack || c == kRing, qPrintable(QStringLiteral("the lower right is black") + at(x, y)));
            }
        }
        QVERIFY2(2 * black > orbPixels, qPrintable(QStringLiteral("%1 of %2 pixels are black").arg(black).arg(orbPixels)));
        QVERIFY2(shaded >= 200, qPrintable(QStringLiteral("%1 pixels of dark grey shading").arg(shaded)));
        // The check above guarantees at least 200 shaded pixels, so this never divides by zero.
        const QPoint middle = shadingSum / shaded;
        QVERIFY2(middle.x() <= 40 && middle.y() <= 40,
                 qPrintable(QStringLiteral("the shading lies on the upper left, about (%1, %2)").arg(middle.x()).arg(middle.y())));
    }

    void highlight_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("covered");
        for (int frame = 0; frame < kFrames; ++frame) {
            // Follows from the boxes in faceAndRingBoxes_data: row 34 lies within the face up to
            // frame 2, whose face ends at row 41, but not in frame 3, where it ends at row 32. The
            // ring starts at row 36 in frame 12 and at row 27 in frame 13.
            const char *covered = frame <= 2 ? "face" : frame >= 13 ? "window" : "";
            QTest::newRow(qPrintable(QString::number(frame))) << frame << QString::fromLatin1(covered);
        }
    }

    // The near-white highlight about column 35, row 34, where neither the face nor the window
    // covers it.
    void highlight()
    {
        QFETCH(int, frame);
        QFETCH(QString, covered);
        const QImage &image = frames_[frame];
        const QRgb centre = image.pixel(35, 34);
        if (covered == QLatin1String("face")) {
            QVERIFY2(centre == kWhite, "the face covers the highlight");
            return;
        }
        if (covered == QLatin1String("window")) {
            // The window's black at the centre is not enough, as the highlight could still show
            // elsewhere, so the whole scene is searched.
            QVERIFY2(centre == kBlack, "the window covers the highlight");
            for (int y = 0; y < kSceneHeight; ++y) {
                for (int x = 0; x < kSceneWidth; ++x)
                    QVERIFY2(!nearWhite(image.pixel(x, y)), qPrintable(QStringLiteral("no highlight shows") + at(x, y)));
            }
            return;
        }
        QVERIFY2(nearWhite(centre), "the highlight is near-white, not pure white");
        // The face's soft edge has near-whites of its own.
        const QRect face = pictures::boxOf(kScene, [&](int x, int y) { return image.pixel(x, y) == kWhite; })
                               .adjusted(-1, -1, 1, 1);
        // In frames 8 to 12 there is no white, and the null box grown by one pixel covers only (0,
        // 0) of the scene. That pixel is background and not near-white, so nothing is overlooked.
        for (int y = 0; y < kSceneHeight; ++y) {
            for (int x = 0; x < kSceneWidth; ++x) {
                if (!face.contains(x, y) && nearWhite(image.pixel(x, y)))
                    QVERIFY2(std::abs(x - 35) <= 2 && std::abs(y - 34) <= 2,
                             qPrintable(QStringLiteral("the highlight sits about column 35, row 34") + at(x, y)));
            }
        }
    }

    // The lit patch, lighter than any dark grey of the sphere: about columns 26 to 46, rows 26
    // to 47 while nothing covers it; in frames 13 and 14 only a grey glow of it stays, outside
    // the window at its upper left.
    void litPatch()
    {
        // Returns a test for one frame in the form boxOf takes. It holds the frame number by
        // value, because the parameter is gone once this call returns. The near-white highlight
        // counts as lit.
        const auto lit = [&](int frame) {
            return [this, frame](int x, int y) {
                const QRgb c = frames_[frame].pixel(x, y);
                return orbs_[frame][y].contains(x) && c != kRing && c != kWhite && !darkerThanAnyBackground(c);
            };
        };
        // In these frames the face is gone and the ring starts at rows 78, 66 and 57, below the
        // patch. In frame 11 it starts at row 45 and would cut into it.
        for (const int frame : {8, 9, 10}) {
            const QRect patch = pictures::boxOf(kScene, lit(frame));
            const QRect about = box(26, 46, 26, 47);
            QVERIFY2(std::abs(patch.left() - about.left()) <= 1 && std::abs(patch.right() - about.right()) <= 1
                         && std::abs(patch.top() - about.top()) <= 1 && std::abs(patch.bottom() - about.bottom()) <= 1,
                     qPrintable(QStringLiteral("frame %1's lit patch lies about columns 26-46, rows 26-47").arg(frame)));
        }
        // Frame 14 needs no check of its own, as its file equals that of frame 13.
        const QRect glow = pictures::boxOf(kScene, lit(13));
        QVERIFY2(!glow.isNull(), "a glow of the patch stays in frame 13");
        QVERIFY2(glow.right() < 48 && glow.bottom() < 47, "the glow lies to the upper left");
        for (int y = glow.top(); y <= glow.bottom(); ++y) {
            for (int x = glow.left(); x <= glow.right(); ++x) {
                // The ring's box in frame 13, columns 28 to 68 and rows 27 to 67, has its middle
                // at (48, 47) and a radius of 20. A lit pixel at (33, 32) passes with 225 + 225 =
                // 450 against 400; one at (35, 34) would fail with 338.
                if (lit(13)(x, y))
                    QVERIFY2((x - 48) * (x - 48) + (y - 47) * (y - 47) > 20 * 20,
                             qPrintable(QStringLiteral("the glow lies outside the window") + at(x, y)));
            }
        }
    }

    void ring_data() { frameTable(8); }

    // The ring is one pixel wide and the window inside it black.
    void ring()
    {
        QFETCH(int, frame);
        const QImage &image = frames_[frame];
        const auto onRing = [&](int x, int y) { return orbs_[frame][y].contains(x) && image.pixel(x, y) == kRing; };
        // Stops one row early because the test for thickness looks at row y + 1. The row left out,
        // 94, lies below the orb.
        for (int y = 0; y + 1 < kSceneHeight; ++y) {
            int first = -1;
            int last = -1;
            for (int x = 0; x < kSceneWidth; ++x) {
                if (!onRing(x, y))
                    continue;
                // The ring counts as too thick where four of its pixels form a 2 by 2 square; (x,
                // y) is the upper left one. The column test comes first and keeps x + 1 within the
                // scene.
                QVERIFY2(x + 1 >= kSceneWidth || !(onRing(x + 1, y) && onRing(x, y + 1) && onRing(x + 1, y + 1)),
                         qPrintable(QStringLiteral("the ring is one pixel wide") + at(x, y)));
                first = first < 0 ? x : first;
                last = x;
            }
            // Looks between the outermost ring pixels of the row. Without any, both ends are -1
            // and the loop does not run; with a single one there is nothing between them.
            for (int x = first + 1; x < last; ++x) {
                if (!onRing(x, y))
                    QVERIFY2(image.pixel(x, y) == kBlack, qPrintable(QStringLiteral("the window is black inside") + at(x, y)));
            }
        }
    }

private:
    QList<QImage> frames_;
    QList<QList<Span>> orbs_;
};

// Decoding and reading a QImage needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(OrbFrames)
#include "tst_orb_frames.moc"
