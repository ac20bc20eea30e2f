// Placeholder until the drawing routine lands: writes solid pictures of the right sizes.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

void put16(std::vector<std::uint8_t> &out, unsigned v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xffU));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xffU));
}

void put32(std::vector<std::uint8_t> &out, unsigned v)
{
    put16(out, v & 0xffffU);
    put16(out, v >> 16);
}

void writeBmp(const std::string &path, unsigned w, unsigned h, std::uint8_t grey)
{
    const unsigned stride = (w * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + stride * h);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, w);
    put32(out, h);
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, stride * h);
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w * 3; ++x)
            out.push_back(grey);
        for (unsigned x = w * 3; x < stride; ++x)
            out.push_back(0);
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(out.data()),
                                                static_cast<std::streamsize>(out.size()));
}

void writeIcoImage(std::vector<std::uint8_t> &out, unsigned size)
{
    put32(out, 40);
    put32(out, size);
    put32(out, size * 2);
    put16(out, 1);
    put16(out, 4);
    for (int i = 0; i < 6; ++i)
        put32(out, 0);
    static const std::uint8_t vga[16][3] = {
        {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},
        {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (const auto &c : vga) {
        out.push_back(c[2]);
        out.push_back(c[1]);
        out.push_back(c[0]);
        out.push_back(0);
    }
    const unsigned colourStride = (size / 2 + 3) / 4 * 4;
    for (unsigned i = 0; i < colourStride * size; ++i)
        out.push_back(0);
    const unsigned maskStride = (size / 8 + 3) / 4 * 4;
    for (unsigned i = 0; i < maskStride * size; ++i)
        out.push_back(0);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const std::string dir = argv[1];
    for (int k = 0; k < 15; ++k) {
        const std::string name = (k < 10 ? "/frame0" : "/frame1") + std::to_string(k % 10) + ".bmp";
        writeBmp(dir + name, 99, 97, static_cast<std::uint8_t>(k == 14 ? 13 * 16 : k * 16));
    }
    writeBmp(dir + "/about.bmp", 225, 225, 20);

    std::vector<std::uint8_t> images;
    writeIcoImage(images, 32);
    const unsigned first = static_cast<unsigned>(images.size());
    writeIcoImage(images, 16);
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, 2);
    const unsigned sizes[2] = {first, static_cast<unsigned>(images.size()) - first};
    const unsigned dims[2] = {32, 16};
    unsigned offset = 6 + 2 * 16;
    for (int i = 0; i < 2; ++i) {
        out.push_back(static_cast<std::uint8_t>(dims[i]));
        out.push_back(static_cast<std::uint8_t>(dims[i]));
        out.push_back(16);
        out.push_back(0);
        put16(out, 1);
        put16(out, 4);
        put32(out, sizes[i]);
        put32(out, offset);
        offset += sizes[i];
    }
    out.insert(out.end(), images.begin(), images.end());
    std::ofstream(dir + "/icon.ico", std::ios::binary)
        .write(reinterpret_cast<const char *>(out.data()), static_cast<std::streamsize>(out.size()));
    return 0;
}
