/*
 * Builds an icon file in memory from 16-colour images. Each image is first encoded on its own as
 * header, palette, colour rows and mask rows, because the directory must state every block's size
 * and offset before the blocks themselves. Blocks follow in the order of their directory entries.
 */
#include "ico_file.h"

#include "byte_writer.h"

namespace art {

namespace {

struct PaletteEntry {
    std::uint8_t r, g, b;
};

// Pixel values are indices into this table, so reordering it would recolour the images.
constexpr std::array<PaletteEntry, 16> kVgaPalette{{
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0},
    {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

std::vector<std::uint8_t> imageData(const IconImage &image)
{
    const auto size = static_cast<unsigned>(image.size);
    const unsigned colourRowBytes = paddedRowBytes(size, 4);
    const unsigned maskRowBytes = paddedRowBytes(size, 1);

    ByteWriter out;
    writeInfoHeader(out, size, 2 * size, 4, (colourRowBytes + maskRowBytes) * size);
    for (const PaletteEntry &entry : kVgaPalette) {
        out.u8(entry.b);
        out.u8(entry.g);
        out.u8(entry.r);
        out.u8(0);
    }
    const auto pixel = [&](int x, int y) {
        return static_cast<std::size_t>(y) * size + static_cast<std::size_t>(x);
    };
    for (int y = image.size - 1; y >= 0; --y) {
        for (int x = 0; x < image.size; x += 2) {
            // A transparent pixel keeps colour index 0, so the mask alone decides what shows.
            const auto index = [&](int column) {
                const std::size_t at = pixel(column, y);
                return image.transparent[at] ? 0U : static_cast<unsigned>(image.colours[at]);
            };
            // Two pixels share a byte, the left one in the high half: indices 9 and 15 give 0x9f.
            out.u8(index(x) << 4 | index(x + 1));
        }
        out.zeros(colourRowBytes - size / 2);
    }
    for (int y = image.size - 1; y >= 0; --y) {
        for (int x = 0; x < image.size; x += 8) {
            unsigned bits = 0;
            // The leftmost pixel lands in the highest bit, and 1 means transparent. Taking eight
            // columns at a time needs a size divisible by 8.
            for (int bit = 0; bit < 8; ++bit)
                bits = bits << 1 | (image.transparent[pixel(x + bit, y)] ? 1U : 0U);
            out.u8(bits);
        }
        // A 48-pixel row has 6 mask bytes, padded to 8; a 32-pixel row fills its 4 exactly.
        out.zeros(maskRowBytes - size / 8);
    }
    return out.bytes();
}

} // namespace

std::vector<std::uint8_t> icoFile(const std::vector<IconImage> &images)
{
    constexpr unsigned kDirectoryBytes = 6;
    constexpr unsigned kEntryBytes = 16;

    std::vector<std::vector<std::uint8_t>> data;
    for (const IconImage &image : images)
        data.push_back(imageData(image));

    ByteWriter out;
    out.u16(0); // reserved
    out.u16(1); // an icon, not a cursor
    out.u16(static_cast<unsigned>(images.size()));
    // The first block starts right after the directory: with two images, at 6 + 2 * 16 = 38.
    unsigned offset = kDirectoryBytes + kEntryBytes * static_cast<unsigned>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Only the low byte is kept, so 256 is stored as 0, which the format reads as 256.
        out.u8(static_cast<unsigned>(images[i].size));
        out.u8(static_cast<unsigned>(images[i].size));
        out.u8(16); // colours
        out.u8(0);  // reserved
        out.u16(1); // planes
        out.u16(4); // bits a pixel
        out.u32(static_cast<unsigned>(data[i].size()));
        out.u32(offset);
        offset += static_cast<unsigned>(data[i].size());
    }
    for (const auto &bytes : data)
        out.append(bytes);
    return out.bytes();
}

} // namespace art
