#include "palette_fit.h"

#include <algorithm>
#include <map>
#include <vector>

namespace art {

namespace {

struct Entry {
    Rgb colour;
    long pixels;
    std::size_t keptAs; // itself while kept, else the entry it was folded into
};

// Distance as the eye weighs it: green counts most, blue least.
long distance(Rgb a, Rgb b)
{
    const long dr = a.r - b.r;
    const long dg = a.g - b.g;
    const long db = a.b - b.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

} // namespace

bool fitPalette(Raster &picture, std::size_t colours)
{
    std::map<Rgb, long> counts;
    for (const Rgb c : picture.pixels())
        ++counts[c];
    if (counts.size() < colours)
        return false;

    std::vector<Entry> entries;
    for (const auto &[colour, pixels] : counts)
        entries.push_back({colour, pixels, entries.size()});
    for (std::size_t left = entries.size(); left > colours; --left) {
        // Ties go to the lower colour, so the result never depends on more than the picture.
        std::size_t rarest = entries.size();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].keptAs == i && (rarest == entries.size() || entries[i].pixels < entries[rarest].pixels))
                rarest = i;
        }
        std::size_t nearest = entries.size();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i == rarest || entries[i].keptAs != i)
                continue;
            if (nearest == entries.size()
                || distance(entries[i].colour, entries[rarest].colour)
                    < distance(entries[nearest].colour, entries[rarest].colour))
                nearest = i;
        }
        entries[nearest].pixels += entries[rarest].pixels;
        entries[rarest].keptAs = nearest;
    }

    std::map<Rgb, Rgb> replacement;
    for (const Entry &entry : entries) {
        std::size_t kept = entry.keptAs;
        while (entries[kept].keptAs != kept)
            kept = entries[kept].keptAs;
        replacement[entry.colour] = entries[kept].colour;
    }
    for (Rgb &c : picture.pixels())
        c = replacement[c];
    return true;
}

} // namespace art
