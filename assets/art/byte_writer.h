#pragma once

#include <cstdint>
#include <vector>

namespace art {

// Appends little-endian fields, as the BMP and ICO formats store them.
class ByteWriter {
public:
    void u8(unsigned value) { bytes_.push_back(static_cast<std::uint8_t>(value & 0xffU)); }
    void u16(unsigned value)
    {
        u8(value);
        u8(value >> 8);
    }
    void u32(unsigned value)
    {
        u16(value & 0xffffU);
        u16(value >> 16);
    }
    void zeros(unsigned count) { bytes_.insert(bytes_.end(), count, std::uint8_t{0}); }
    void append(const std::vector<std::uint8_t> &more)
    {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
    }

    unsigned size() const { return static_cast<unsigned>(bytes_.size()); }
    const std::vector<std::uint8_t> &bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Rows of device-independent bitmaps are filled out with zero bytes to a multiple of four.
constexpr unsigned paddedRowBytes(unsigned width, unsigned bitsPerPixel)
{
    return (width * bitsPerPixel + 31U) / 32U * 4U;
}

// The 40-byte info header that both formats share: no compression, resolution and colour
// counts left at 0. An icon image gives twice its own height, for its colours and its mask.
void writeInfoHeader(ByteWriter &out, unsigned width, unsigned heightField, unsigned bitsPerPixel,
                     unsigned imageBytes);

} // namespace art
