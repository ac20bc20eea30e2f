// The build tool that writes the icon theme's PNGs, on icons made here: whatever the drawing
// routine draws, each PNG must be the icon's image of that size, transparent where its mask
// is set.
#include "iconfile.h"
#include "programrun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Mask picks which pixels picture() marks as masked. None leaves all of them clear, Checkerboard
// takes those where x + y is odd, Border takes the outermost ring one pixel wide, and Everything
// takes the whole image.
enum class Mask { None, Checkerboard, Border, Everything };

// Builds the picture row by row from y = 0, so the index and mask lists run in the same pixel
// order. The same size and mask give the same picture again. Red runs from 8 to 248 and green from
// 255 down to 30, so both fit a byte as they are; only blue has to wrap at 256.
IconPicture picture(int size, Mask mask)
{
    IconPicture p;
    p.size = size;
    // Every channel differs from colour to colour, so a swapped channel or index shows.
    for (int i = 0; i < 16; ++i)
        p.palette[static_cast<std::size_t>(i)] = qRgb(16 * i + 8, 255 - 15 * i, (97 * i) % 256);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // One step right changes the index by 1 and one step down by 3, so an image with rows
            // and columns swapped shows. At size 16, pixel (1, 0) gets 17 % 16 = 1 and pixel (0,
            // 1) gets 19 % 16 = 3.
            p.index.append(static_cast<std::uint8_t>((x + 3 * y + size) % 16));
            const bool onBorder = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            p.masked.append(mask == Mask::Everything || (mask == Mask::Checkerboard && (x + y) % 2)
                            || (mask == Mask::Border && onBorder));
        }
    }
    return p;
}

// An empty result also stands for a file that cannot be opened, so compare two results only once
// the files are known to exist.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly empties a file that is already there, so a test row can write over the icon of the row
// before. A short write counts as a failure. The file is closed on return, which puts the bytes on
// disk before the tool is started.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Qt Test calls each _data function first, then the test of the same name once for each row. Both
// tests go the same way: make an icon's bytes, write them to m_dir, run the tool as a separate
// process, and judge its exit status and the file it leaves.
class tst_IconPng : public QObject
{
    Q_OBJECT

private slots:
    void writesEachImage_data();
    void writesEachImage();
    void refusesWhatItCannotWrite_data();
    void refusesWhatItCannotWrite();

private:
    // One folder serves every row of both tests and is removed with the test object. Later rows
    // write over the files of earlier ones.
    QTemporaryDir m_dir;
};

// Both orders of the two sizes are tried, because the tool must find an image by its size and not
// by its place in the file.
void tst_IconPng::writesEachImage_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<Mask>("mask");
    QTest::newRow("32 then 16, no mask") << QList<int>{32, 16} << Mask::None;
    QTest::newRow("16 then 32, no mask") << QList<int>{16, 32} << Mask::None;
    QTest::newRow("checkerboard mask") << QList<int>{32, 16} << Mask::Checkerboard;
    QTest::newRow("masked border") << QList<int>{32, 16} << Mask::Border;
    QTest::newRow("all masked") << QList<int>{32, 16} << Mask::Everything;
}

void tst_IconPng::writesEachImage()
{
    QFETCH(QList<int>, sizes);
    QFETCH(Mask, mask);
    QVERIFY2(m_dir.isValid(), "a temporary folder for the icon and its PNGs");
    QList<IconPicture> pictures;
    for (const int size : sizes)
        pictures.append(picture(size, mask));
    const QString icon = m_dir.filePath(QStringLiteral("icon.ico"));
    // All the pictures go into one file before the tool runs, so each run has to choose among
    // them.
    QVERIFY2(writeAll(icon, icoFile(pictures)), "the icon made here is written");

    for (const IconPicture &p : pictures) {
        const QString size = QString::number(p.size);
        const QString png = m_dir.filePath(size + QStringLiteral(".png"));
        const ProgramRun run = runProgram(QStringLiteral(QUORVANE_ICON_PNG), {icon, size, png});
        QVERIFY2(run.succeeded(),
                 qPrintable(QStringLiteral("the tool writes the %1 pixel PNG: %2")
                                .arg(size, run.describe())));
        // An empty difference means that the images match; otherwise the text completes the
        // failure message after "but". A PNG that cannot be read loads as a null image.
        const QString difference = imageDifference(QImage(png, "PNG"), p.expected());
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("the %1 pixel PNG is the icon's image of that size, "
                                           "transparent where masked, but %2")
                                .arg(size, difference)));

        // The second run writes to a file of its own, so that the first is still there to compare
        // with. Anything that changes from run to run, such as a time stored in the PNG, would
        // show.
        const QString again = m_dir.filePath(size + QStringLiteral("-again.png"));
        QVERIFY2(runProgram(QStringLiteral(QUORVANE_ICON_PNG), {icon, size, again}).succeeded(),
                 "the tool runs a second time");
        QVERIFY2(readAll(again) == readAll(png),
                 qPrintable(QStringLiteral("the same icon gives the same %1 pixel PNG file, "
                                           "byte for byte")
                                .arg(size)));
    }
}

// The size is a text here, not a number, so that a row can pass a word in its place. Each
// complaint is only a part of the message expected.
void tst_IconPng::refusesWhatItCannotWrite_data()
{
    QTest::addColumn<QByteArray>("iconBytes");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("complaint");
    QTest::newRow("no image of the size")
        << icoFile({picture(32, Mask::None)}) << QStringLiteral("16")
        << QStringLiteral("has no 16x16 image");
    QTest::newRow("not an icon") << QByteArray("BM not an icon") << QStringLiteral("16")
                                 << QStringLiteral("cannot read");
    // The icon itself is good and holds a 16 pixel image, which leaves the size argument as the
    // only thing to refuse.
    QTest::newRow("no size") << icoFile({picture(16, Mask::None)}) << QStringLiteral("large")
                             << QStringLiteral("not \"large\"");
}

void tst_IconPng::refusesWhatItCannotWrite()
{
    QFETCH(QByteArray, iconBytes);
    QFETCH(QString, size);
    QFETCH(QString, complaint);
    QVERIFY2(m_dir.isValid(), "a temporary folder for the icon and its PNGs");
    const QString icon = m_dir.filePath(QStringLiteral("refused.ico"));
    const QString png = m_dir.filePath(QStringLiteral("refused.png"));
    QVERIFY2(writeAll(icon, iconBytes), "the icon made here is written");
    const ProgramRun run = runProgram(QStringLiteral(QUORVANE_ICON_PNG), {icon, size, png});
    // The exit code alone is not enough: it is also -1, and so not 0, when the tool never started.
    // Requiring finished accepts only a tool that ran to a normal end and reported failure itself.
    QVERIFY2(run.finished && run.exitCode != 0,
             qPrintable(QStringLiteral("the tool fails, so that the build stops: %1")
                            .arg(run.describe())));
    QVERIFY2(run.output.contains(complaint),
             qPrintable(QStringLiteral("the tool says \"%1\": %2").arg(complaint, run.describe())));
    // No other test uses this file name, so a file found here comes from a refused run.
    QVERIFY2(!QFile::exists(png), "the tool leaves no PNG behind");
}

QTEST_GUILESS_MAIN(tst_IconPng)
#include "tst_iconpng.moc"
