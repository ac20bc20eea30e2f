#ifndef ICONFILE_H
#define ICONFILE_H

// What the packaging tests need of icon files (ICO): their images as stored, 16-colour icons
// written to order, and a pixel-by-pixel comparison of decoded pictures.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// Little-endian fields read in order; reading past the end clears ok() and yields zeros.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray &bytes, qsizetype pos = 0)
        : m_bytes(bytes)
        , m_pos(pos)
    {
    }

    bool ok() const { return m_ok; }
    qsizetype pos() const { return m_pos; }
    void seek(qsizetype pos) { m_pos = pos; }
    void alignTo4(qsizetype origin = 0) { m_pos = origin + (m_pos - origin + 3) / 4 * 4; }

    std::uint8_t u8() { return static_cast<std::uint8_t>(number(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(number(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(number(4)); }
    QByteArray bytes(qsizetype count)
    {
        if (!has(count))
            return {};
        const QByteArray part = m_bytes.mid(m_pos, count);
        m_pos += count;
        return part;
    }
    // A UTF-16 text up to and past its terminating zero.
    QString utf16z()
    {
        QString text;
        while (m_ok) {
            const std::uint16_t unit = u16();
            if (unit == 0)
                break;
            text.append(QChar(unit));
        }
        return text;
    }

private:
    bool has(qsizetype count)
    {
        if (m_pos < 0 || count < 0 || m_pos + count > m_bytes.size())
            m_ok = false;
        return m_ok;
    }
    std::uint32_t number(int size)
    {
        if (!has(size))
            return 0;
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | static_cast<std::uint8_t>(m_bytes[m_pos + i]);
        m_pos += size;
        return value;
    }

    const QByteArray &m_bytes;
    qsizetype m_pos;
    bool m_ok = true;
};

// One image of an icon file: its directory entry and its bytes as stored.
struct IcoImage
{
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::uint8_t colourCount = 0;
    std::uint8_t reserved = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    QByteArray bytes;
};

// The fields that an icon file's directory and a Windows icon group both give each image; the
// image's size in bytes follows them, then its offset in the file or its name in the group.
inline IcoImage readIconEntry(ByteReader &in)
{
    IcoImage image;
    image.width = in.u8();
    image.height = in.u8();
    image.colourCount = in.u8();
    image.reserved = in.u8();
    image.planes = in.u16();
    image.bitCount = in.u16();
    return image;
}

inline std::optional<QList<IcoImage>> readIcoImages(const QByteArray &file)
{
    ByteReader in(file);
    if (in.u16() != 0 || in.u16() != 1)
        return std::nullopt;
    QList<IcoImage> images(in.u16());
    for (IcoImage &image : images) {
        image = readIconEntry(in);
        const std::uint32_t size = in.u32();
        const std::uint32_t offset = in.u32();
        ByteReader at(file, offset);
        image.bytes = at.bytes(size);
        if (!at.ok())
            return std::nullopt;
    }
    if (!in.ok())
        return std::nullopt;
    return images;
}

// A square 16-colour picture with a mask: index[y * size + x] picks the colour of each pixel,
// and where masked[y * size + x] is set the pixel is transparent.
struct IconPicture
{
    int size = 0;
    std::array<QRgb, 16> palette{};
    QList<std::uint8_t> index;
    QList<bool> masked;

    QImage expected() const
    {
        QImage image(size, size, QImage::Format_ARGB32);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const qsizetype at = y * size + x;
                image.setPixel(x, y, masked[at] ? qRgba(0, 0, 0, 0) : palette[index[at]]);
            }
        }
        return image;
    }
};

// An icon file as the window icon is stored: 4 bits a pixel with a 1-bit mask, bottom row first.
inline QByteArray icoFile(const QList<IconPicture> &pictures)
{
    auto put = [](QByteArray &out, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            out.append(static_cast<char>((value >> (8 * i)) & 0xffU));
    };
    QList<QByteArray> images;
    for (const IconPicture &picture : pictures) {
        const int size = picture.size;
        QByteArray image;
        // The bitmap header: its height counts the colour rows and the mask rows.
        put(image, 40, 4);
        put(image, static_cast<std::uint32_t>(size), 4);
        put(image, static_cast<std::uint32_t>(2 * size), 4);
        put(image, 1, 2);
        put(image, 4, 2);
        for (int field = 0; field < 6; ++field)
            put(image, 0, 4);
        for (const QRgb colour : picture.palette) {
            put(image, static_cast<std::uint32_t>(qBlue(colour)), 1);
            put(image, static_cast<std::uint32_t>(qGreen(colour)), 1);
            put(image, static_cast<std::uint32_t>(qRed(colour)), 1);
            put(image, 0, 1);
        }
        const int colourStride = (size * 4 + 31) / 32 * 4;
        const int maskStride = (size + 31) / 32 * 4;
        QByteArray colours(colourStride * size, '\0');
        QByteArray mask(maskStride * size, '\0');
        for (int y = 0; y < size; ++y) {
            const int row = size - 1 - y;
            for (int x = 0; x < size; ++x) {
                const qsizetype at = y * size + x;
                const int shift = x % 2 == 0 ? 4 : 0;
                colours[row * colourStride + x / 2] = static_cast<char>(
                    colours[row * colourStride + x / 2] | (picture.index[at] << shift));
                if (picture.masked[at])
                    mask[row * maskStride + x / 8] = static_cast<char>(
                        mask[row * maskStride + x / 8] | (0x80 >> (x % 8)));
            }
        }
        images.append(image + colours + mask);
    }

    QByteArray out;
    put(out, 0, 2);
    put(out, 1, 2);
    put(out, static_cast<std::uint32_t>(pictures.size()), 2);
    auto offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        put(out, static_cast<std::uint32_t>(pictures[i].size), 1);
        put(out, static_cast<std::uint32_t>(pictures[i].size), 1);
        put(out, 16, 1);
        put(out, 0, 1);
        put(out, 1, 2);
        put(out, 4, 2);
        put(out, static_cast<std::uint32_t>(images[i].size()), 4);
        put(out, offset, 4);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const QByteArray &image : images)
        out += image;
    return out;
}

// Where two pictures differ, said in words, or an empty text when they are the same pixel for
// pixel. A fully transparent pixel matches one of any colour: nothing of it shows.
inline QString imageDifference(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("%1x%2 pixels, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < e.height(); ++y) {
        for (int x = 0; x < e.width(); ++x) {
            const QRgb got = a.pixel(x, y);
            const QRgb want = e.pixel(x, y);
            if (got != want && (qAlpha(got) != 0 || qAlpha(want) != 0))
                return QStringLiteral("pixel (%1, %2) is #%3, expected #%4 (as AARRGGBB)")
                    .arg(x)
                    .arg(y)
                    .arg(got, 8, 16, QLatin1Char('0'))
                    .arg(want, 8, 16, QLatin1Char('0'));
        }
    }
    return {};
}

#endif // ICONFILE_H
