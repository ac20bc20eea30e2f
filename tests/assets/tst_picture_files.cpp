// The files the drawing routine writes, read byte by byte: their headers, padding, palette and
// mask, the copies built into the program, and that drawing them again gives the same bytes.

#include "picture_files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <array>

namespace {

// Reads two bytes, low byte first. The cast through quint8 matters where char is signed: the size
// 29154 is stored as E2 71 00 00, and E2 would otherwise widen to a negative number and spoil the
// upper bits. The caller must make sure that at + 1 lies inside the data.
quint32 u16(const QByteArray &data, int at)
{
    return quint32(quint8(data[at])) | quint32(quint8(data[at + 1])) << 8;
}

// Joins two u16 halves, the lower one first: 152154 is stored as 5A 52 02 00, which gives 0x525A
// and 2.
quint32 u32(const QByteArray &data, int at)
{
    return u16(data, at) | u16(data, at + 2) << 16;
}

// A count of 0 gives true, which the rows that need no padding rely on.
bool zeros(const QByteArray &data, int from, int count)
{
    for (int i = from; i < from + count; ++i) {
        if (data[i] != 0)
            return false;
    }
    return true;
}

// Checks the 40-byte info header at `at`: the fields both formats leave at 0 or 1.
void checkInfoHeader(const QByteArray &data, int at, quint32 width, quint32 heightField, quint32 bits)
{
    QCOMPARE(u32(data, at), 40u);
    QCOMPARE(u32(data, at + 4), width);
    // The caller works this value out because the formats differ: a BMP gives its own height, an
    // icon image twice its height, for the colour rows and the mask rows together.
    QCOMPARE(u32(data, at + 8), heightField);
    QCOMPARE(u16(data, at + 12), 1u);
    QCOMPARE(u16(data, at + 14), bits);
    QVERIFY2(u32(data, at + 16) == 0, "the pixels are not compressed");
    QVERIFY2(u32(data, at + 24) == 0 && u32(data, at + 28) == 0, "the resolution fields are 0");
    QVERIFY2(u32(data, at + 32) == 0 && u32(data, at + 36) == 0, "the colour counts are 0");
}

struct PaletteEntry {
    int r, g, b;
};

constexpr std::array<PaletteEntry, 16> kVga{{
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0},
    {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

// The palette indices the icon may use: black, dark yellow, grey, yellow and white.
constexpr std::array<int, 5> kIconColours{0, 3, 8, 11, 15};

} // namespace

class PictureFiles : public QObject {
    Q_OBJECT

private slots:
    void bmpLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("fileBytes");
        for (int index = 0; index < 15; ++index) {
            const QString name = pictures::frameName(index);
            // 29154 is 54 header bytes plus 97 rows of 300. bmpLayout works the size out again
            // from width and height, so the three numbers have to change together.
            QTest::newRow(qPrintable(name)) << name << 99 << 97 << 29154;
        }
        QTest::newRow("about.bmp") << QStringLiteral("about.bmp") << 225 << 225 << 152154;
    }

    void bmpLayout()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, fileBytes);
        const QByteArray data = pictures::bytes(pictures::path(name));
        // Comes first because a failed QCOMPARE leaves the test, which keeps the reads below
        // inside the data.
        QCOMPARE(data.size(), fileBytes);
        QVERIFY2(data.startsWith("BM"), "a BMP file starts with BM");
        QCOMPARE(u32(data, 2), quint32(fileBytes));
        QVERIFY2(u32(data, 6) == 0, "the reserved field is 0");
        QCOMPARE(u32(data, 10), 54u);
        // A positive height: the rows run from the bottom of the picture up.
        checkInfoHeader(data, 14, quint32(width), quint32(height), 24);

        // Rounds a row up to a multiple of 4 bytes: 99 pixels take 297 bytes and are stored in
        // 300, 225 pixels take 675 and are stored in 676.
        const int rowBytes = (width * 3 + 3) / 4 * 4;
        QCOMPARE(54 + rowBytes * height, fileBytes);
        for (int row = 0; row < height; ++row) {
            const int padding = 54 + row * rowBytes + width * 3;
            QVERIFY2(zeros(data, padding, rowBytes - width * 3),
                     qPrintable(QStringLiteral("row %1 is padded with zero bytes").arg(row)));
        }
    }

    void iconDirectory()
    {
        const QByteArray data = pictures::bytes(pictures::path(QStringLiteral("icon.ico")));
        QCOMPARE(data.size(), 1078);
        QVERIFY2(u16(data, 0) == 0 && u16(data, 2) == 1, "the file is an icon");
        QCOMPARE(u16(data, 4), 2u);
        // The first image follows the 6-byte header and two 16-byte entries, at 38. Adding each
        // stored length gives 38 + 744 = 782 for the second image and 782 + 296 = 1078, the end of
        // the file.
        quint32 offset = 6 + 2 * 16;
        for (const int size : {32, 16}) {
            const int entry = size == 32 ? 6 : 22;
            QCOMPARE(int(quint8(data[entry])), size);
            QCOMPARE(int(quint8(data[entry + 1])), size);
            QVERIFY2(quint8(data[entry + 2]) == 16, "the directory lists 16 colours");
            QVERIFY2(data[entry + 3] == 0, "the directory's reserved byte is 0");
            QVERIFY2(u16(data, entry + 4) == 1 && u16(data, entry + 6) == 4,
                     "the directory gives one plane of 4 bits a pixel");
            QVERIFY2(u32(data, entry + 12) == offset, "the images follow one another");
            offset += u32(data, entry + 8);
        }
        QVERIFY2(offset == quint32(data.size()), "the two images fill the rest of the file");
    }

    void iconImages_data() { pictures::iconSizeTable(); }

    void iconImages()
    {
        QFETCH(int, size);
        const QByteArray data = pictures::bytes(pictures::path(QStringLiteral("icon.ico")));
        QCOMPARE(data.size(), 1078);
        const int entry = size == 32 ? 6 : 22;
        const int at = int(u32(data, entry + 12));
        checkInfoHeader(data, at, quint32(size), quint32(2 * size), 4);

        int p = at + 40;
        for (const PaletteEntry &vga : kVga) {
            QVERIFY2(quint8(data[p + 2]) == vga.r && quint8(data[p + 1]) == vga.g
                         && quint8(data[p]) == vga.b && data[p + 3] == 0,
                     qPrintable(QStringLiteral("palette entry %1 is the VGA palette's").arg((p - at - 40) / 4)));
            p += 4;
        }

        // Both row lengths round up to whole 32-bit units. 16 pixels need 64 bits of colour, so 8
        // bytes, and 16 bits of mask, which still take 4 bytes; 32 pixels take 16 and 4.
        const int colourRow = (size * 4 + 31) / 32 * 4;
        const int maskRow = (size + 31) / 32 * 4;
        const int colours = at + 40 + 64;
        const int mask = colours + colourRow * size;
        QCOMPARE(quint32(mask + maskRow * size - at), u32(data, entry + 8));
        for (int row = 0; row < size; ++row) {
            // Both sizes fill their colour rows exactly, 8 bytes of 8 and 16 of 16, so the count
            // here is 0. Of the mask rows, those of the 16 by 16 image have padding, 2 bytes of 4.
            QVERIFY2(zeros(data, colours + row * colourRow + size / 2, colourRow - size / 2),
                     qPrintable(QStringLiteral("colour row %1 is padded with zero bytes").arg(row)));
            QVERIFY2(zeros(data, mask + row * maskRow + size / 8, maskRow - size / 8),
                     qPrintable(QStringLiteral("mask row %1 is padded with zero bytes").arg(row)));
            for (int x = 0; x < size; ++x) {
                // Two pixels share a byte, the left one in the high four bits: x = 5 reads the low
                // half of byte 2.
                const int index = quint8(data[colours + row * colourRow + x / 2]) >> (x % 2 ? 0 : 4) & 0xf;
                // Eight pixels share a mask byte, the leftmost in the top bit: x = 10 is bit 5 of
                // byte 1.
                const bool transparent = quint8(data[mask + row * maskRow + x / 8]) >> (7 - x % 8) & 1;
                // Classic icon drawing ANDs the screen with the mask and then XORs the colour in,
                // so an index whose colour is not black would show through a transparent pixel.
                QVERIFY2(!transparent || index == 0,
                         qPrintable(QStringLiteral("transparent pixel %1 of stored row %2 has colour index 0")
                                        .arg(x).arg(row)));
                QVERIFY2(std::find(kIconColours.begin(), kIconColours.end(), index) != kIconColours.end(),
                         qPrintable(QStringLiteral("pixel %1 of stored row %2 uses black, dark yellow, "
                                                   "grey, yellow or white, not index %3")
                                        .arg(x).arg(row).arg(index)));
            }
        }
    }

    void embeddedCopies_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : pictures::allNames())
            QTest::newRow(qPrintable(name)) << name;
    }

    void embeddedCopies()
    {
        QFETCH(QString, name);
        const QByteArray written = pictures::bytes(pictures::path(name));
        // Without this check two empty results would compare equal below.
        QVERIFY2(!written.isEmpty(), "the routine wrote the file");
        QVERIFY2(pictures::bytes(QStringLiteral(":/pictures/") + name) == written,
                 "the program carries the file byte for byte");
    }

    void drawingIsRepeatable()
    {
        QTemporaryDir folder;
        QVERIFY2(folder.isValid(), "a folder to draw into");
        // execute waits for the program to end and returns its exit code, or a negative number if
        // it cannot start or crashes, so the comparison begins only after a finished run.
        QCOMPARE(QProcess::execute(QStringLiteral(QUORVANE_ART_PROGRAM), {folder.path()}), 0);
        for (const QString &name : pictures::allNames()) {
            QVERIFY2(pictures::bytes(folder.filePath(name)) == pictures::bytes(pictures::path(name)),
                     qPrintable(name + QStringLiteral(" comes out the same bytes when drawn again")));
        }
    }
};

QTEST_GUILESS_MAIN(PictureFiles)
#include "tst_picture_files.moc"
