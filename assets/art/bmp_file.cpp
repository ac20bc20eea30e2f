/*
 * Builds a BMP in memory: file header, info header, then pixel rows. The sizes are worked out
 * first because the headers that state them precede the pixels.
 */
#include "bmp_file.h"

#include "byte_writer.h"

namespace art {

std::vector<std::uint8_t> bmpFile(const Raster &picture)
{
    constexpr unsigned kHeadersBytes = 14 + 40;
    const auto width = static_cast<unsigned>(picture.width());
    const auto height = static_cast<unsigned>(picture.height());
    const unsigned rowBytes = paddedRowBytes(width, 24);
    const unsigned imageBytes = rowBytes * height;

    ByteWriter out;
    out.u8('B');
    out.u8('M');
    out.u32(kHeadersBytes + imageBytes);
    out.u32(0); // reserved
    out.u32(kHeadersBytes);
    writeInfoHeader(out, width, height, 24, imageBytes);
    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb c = picture.at(x, y);
            out.u8(c.b);
            out.u8(c.g);
            out.u8(c.r);
        }
        // Pads the row to a multiple of four: 225 pixels take 675 bytes, so one zero makes 676.
        out.zeros(rowBytes - width * 3);
    }
    return out.bytes();
}

} // namespace art
