#include "byte_writer.h"

namespace art {

void writeInfoHeader(ByteWriter &out, unsigned width, unsigned heightField, unsigned bitsPerPixel,
                     unsigned imageBytes)
{
    out.u32(40);
    out.u32(width);
    out.u32(heightField);
    out.u16(1); // planes
    out.u16(bitsPerPixel);
    out.u32(0); // no compression
    out.u32(imageBytes);
    out.u32(0); // horizontal resolution
    out.u32(0); // vertical resolution
    out.u32(0); // colours used
    out.u32(0); // important colours
}

} // namespace art
