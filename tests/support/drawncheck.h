// Checks that a 5-5-5 picture of the data set is drawn: a mark standing out
// from its body, or a plain plate, never a pattern of stripes or one flat
// colour.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/systypes.h"

namespace drawncheck {

inline double Luminance(u16 colour)
{
    auto linear = [](int v) {
        double c = v / 31.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour >> 10 & 31) + 0.7152 * linear(colour >> 5 & 31) + 0.0722 * linear(colour & 31);
}

inline double Contrast(u16 a, u16 b)
{
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The commonest colour but the key.
inline u16 Body(const std::vector<u16>& pixels, u16 key)
{
    std::map<u16, int> counts;
    for (u16 c : pixels)
        if (c != key)
            ++counts[c];
    if (counts.empty())
        return key;
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })
        ->first;
}

// Percent of the opaque pixels that stand out from the body at a contrast
// of at least minimum.
inline double MarkShare(const std::vector<u16>& pixels, u16 key, double minimum)
{
    u16 body = Body(pixels, key);
    int opaque = 0, marked = 0;
    for (u16 c : pixels)
        if (c != key) {
            ++opaque;
            marked += Contrast(c, body) >= minimum;
        }
    return opaque ? 100.0 * marked / opaque : 0;
}

// Percent of neighbours along the longer side, inside a margin of three
// pixels (the rim's), that differ: a plate's grain runs along it, stripes
// cross it.
inline double Changes(const std::vector<u16>& pixels, int width, int height)
{
    bool across = width >= height;
    int length = across ? width : height, breadth = across ? height : width;
    int changes = 0, pairs = 0;
    for (int line = 3; line < breadth - 3; ++line)
        for (int k = 4; k < length - 3; ++k, ++pairs) {
            auto at = [&](int along) {
                return pixels[static_cast<size_t>(across ? line * width + along : along * width + line)];
            };
            changes += at(k) != at(k - 1);
        }
    return pairs ? 100.0 * changes / pairs : 0;
}

}  // namespace drawncheck
