// Draws the orb's fifteen frames, the about picture and the window icon into the folder given.
#include "about_picture.h"
#include "bmp_file.h"
#include "ico_file.h"
#include "orb_frames.h"
#include "window_icon.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

bool writeFile(const std::string &path, const std::vector<std::uint8_t> &bytes)
{
    // Binary mode keeps the bytes as they are on platforms that would otherwise rewrite line ends.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test below also catches a failure that shows only then,
    // such as a full disk.
    out.close();
    if (!out)
        std::fprintf(stderr, "quorvane-art: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

std::string frameName(int index)
{
    // Pads to two digits, so names sort in frame order: 7 gives frame07.bmp, 12 gives frame12.bmp.
    return "frame" + std::string(index < 10 ? "0" : "") + std::to_string(index) + ".bmp";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvane-art <folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    bool written = true;
    const art::OrbFrames frames;
    // The call stands left of && so that one failed write doesn't skip the later files.
    for (int index = 0; index < art::kFrameCount; ++index)
        written = writeFile(folder + frameName(index), art::bmpFile(frames.frame(index))) && written;
    const std::optional<art::Raster> about = art::aboutPicture();
    // By now the frames are on disk; stopping here leaves out both about.bmp and icon.ico.
    if (!about) {
        std::fprintf(stderr, "quorvane-art: the about picture came out with too few colours\n");
        return 1;
    }
    written = writeFile(folder + "about.bmp", art::bmpFile(*about)) && written;
    const std::vector<art::IconImage> icon{art::windowIcon(32), art::windowIcon(16)};
    written = writeFile(folder + "icon.ico", art::icoFile(icon)) && written;
    return written ? 0 : 1;
}
