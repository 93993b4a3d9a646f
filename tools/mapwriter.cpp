/*
 * Serialises a map grid and its island, town and water tables into flat byte buffers of fixed-size
 * records. Each function returns the whole file's bytes and writes nothing to disk.
 */
#include "tools/mapwriter.h"

Bytes MapWriter_Map(int width, int height, int bank, const std::vector<uint32_t>& cells)
{
    Bytes out;
    Bytes_Put32(out, static_cast<uint32_t>(width));
    Bytes_Put32(out, static_cast<uint32_t>(height));
    // Pads with zeros up to offset 16, where the bank number goes; the header is then padded to 48
    // bytes before the cells.
    out.resize(16, 0);
    Bytes_Put32(out, static_cast<uint32_t>(bank));
    out.resize(48, 0);
    for (uint32_t cell : cells)
        Bytes_Put32(out, cell);
    return out;
}

Bytes MapWriter_Islands(const std::vector<MapPoint>& points)
{
    Bytes out;
    for (const MapPoint& point : points) {
        Bytes_Put32(out, static_cast<uint32_t>(point.x));
        Bytes_Put32(out, static_cast<uint32_t>(point.y));
        out.resize(out.size() + 19, 0);
    }
    return out;
}

Bytes MapWriter_Towns(const std::vector<MapTownEntry>& towns)
{
    Bytes out;
    for (const MapTownEntry& town : towns) {
        Bytes_Put32(out, static_cast<uint32_t>(town.x));
        Bytes_Put32(out, static_cast<uint32_t>(town.y));
        Bytes_Put8(out, town.island);
        Bytes_Put8(out, town.kind);
        // Keeping at most 14 characters and padding to 15 leaves at least one zero byte after
        // every name; a 5-character name is followed by 10 zeros.
        std::string name = town.name.substr(0, 14);
        Bytes_PutText(out, name);
        out.resize(out.size() + 15 - name.size(), 0);
    }
    return out;
}

static void PutRect(Bytes& out, const MapRect& rect)
{
    Bytes_Put32(out, static_cast<uint32_t>(rect.x1));
    Bytes_Put32(out, static_cast<uint32_t>(rect.x2));
    Bytes_Put32(out, static_cast<uint32_t>(rect.y1));
    Bytes_Put32(out, static_cast<uint32_t>(rect.y2));
}

Bytes MapWriter_Water(const std::vector<MapWaterZone>& zones, const std::vector<MapRect>& harbours)
{
    Bytes out;
    for (size_t z = 0; z < 15; ++z) {
        // Zones beyond the given list are written as all zeros.
        MapWaterZone zone = z < zones.size() ? zones[z] : MapWaterZone{};
        Bytes_Put32(out, static_cast<uint32_t>(zone.used));
        PutRect(out, zone.bounds);
        // Each zone's 20 bytes are padded to 60, so zone z ends at (z + 1) * 60. Entries past the
        // fifteenth in zones are never written.
        out.resize((z + 1) * 60, 0);
    }
    for (const MapRect& harbour : harbours)
        PutRect(out, harbour);
    return out;
}
