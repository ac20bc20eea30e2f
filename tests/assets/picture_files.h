#pragma once

// What the picture tests share: where the build wrote the pictures, how to read them, and the
// 16-bit colour grid that every colour of them lies on.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <QtTest>

namespace pictures {

constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kWhite = 0xffffffff;

inline QString frameName(int index)
{
    return QStringLiteral("frame%1.bmp").arg(index, 2, 10, QLatin1Char('0'));
}

inline QStringList bmpNames()
{
    QStringList names;
    for (int index = 0; index < 15; ++index)
        names << frameName(index);
    return names << QStringLiteral("about.bmp");
}

inline QStringList allNames()
{
    return bmpNames() << QStringLiteral("icon.ico");
}

// A table of the icon's two images, by their size.
inline void iconSizeTable()
{
    QTest::addColumn<int>("size");
    QTest::newRow("32x32") << 32;
    QTest::newRow("16x16") << 16;
}

inline QString path(const QString &name)
{
    return QStringLiteral(QUORVANE_PICTURE_DIR "/") + name;
}

inline QByteArray bytes(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The picture as the window will have it: decoded by Qt's own image reader.
inline QImage decoded(const QString &name)
{
    QImageReader reader(path(name));
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

inline bool onGrid(QRgb colour)
{
    const auto fiveBits = [](int byte) {
        const int level = byte / 8;
        return byte == 8 * level + level / 4;
    };
    const int green = qGreen(colour) / 4;
    return fiveBits(qRed(colour)) && fiveBits(qBlue(colour))
        && qGreen(colour) == 4 * green + green / 16;
}

// The smallest box holding every pixel of `area` for which `wanted(x, y)` holds; a null box
// if there is none.
template <typename Wanted>
QRect boxOf(QRect area, Wanted wanted)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (wanted(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace pictures
