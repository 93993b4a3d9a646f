#include "tests/e2e/playdump.h"

#include <cctype>
#include <cstdlib>

#include "tests/e2e/e2erun.h"

namespace {

int Int(const std::vector<std::string>& f, size_t i)
{
    return i < f.size() ? std::atoi(f[i].c_str()) : 0;
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The first entry of a list that passes a test, null for none.
template <typename T, typename Test>
const T* FirstOf(const std::vector<T>& list, Test test)
{
    for (const T& entry : list)
        if (test(entry))
            return &entry;
    return nullptr;
}

void ReadBoat(PlayDump* d, const std::vector<std::string>& f)
{
    if (f.size() < 24)
        return;
    PlayBoat b;
    b.slot = Int(f, 1), b.nation = Int(f, 2), b.type = Int(f, 3), b.x = Int(f, 4), b.y = Int(f, 5);
    b.hull = Int(f, 6), b.sails = Int(f, 7);
    for (int k = 0; k < 10; ++k)
        b.stock[k] = Int(f, 8 + k);
    b.place = Int(f, 18), b.placeIndex = Int(f, 19), b.motion = Int(f, 20);
    b.boatEngagement = Int(f, 21), b.townEngagement = Int(f, 22);
    b.name = f.back();
    d->boats.push_back(b);
}

void ReadTown(PlayDump* d, const std::vector<std::string>& f)
{
    if (f.size() < 9)
        return;
    d->towns.push_back({Int(f, 1), Int(f, 2), Int(f, 3), Int(f, 4), Int(f, 5), Int(f, 6), Int(f, 7), f.back()});
}

void ReadBattle(PlayDump* d, const std::vector<std::string>& f)
{
    d->battle = true;
    d->phase = f.size() > 1 ? f[1] : "";
    d->cameraX = Int(f, 6), d->cameraY = Int(f, 7);
    d->message = f.back();
}

}  // namespace

PlayDump PlayDump_Read(const std::string& path)
{
    PlayDump d;
    for (const std::string& line : TestKit_ReadLines(path)) {
        std::vector<std::string> f = Fields(line);
        const std::string& kind = f[0];
        d.read = true;
        if (kind == "frame")
            d.frame = Int(f, 1);
        else if (kind == "boat")
            ReadBoat(&d, f);
        else if (kind == "town")
            ReadTown(&d, f);
        else if (kind == "engagement" && f.size() >= 9)
            d.engagements.push_back({Int(f, 1), Int(f, 2), Int(f, 3), Int(f, 4), Int(f, 5), Int(f, 6), Int(f, 7),
                                     Int(f, 8)});
        else if (kind == "battle")
            ReadBattle(&d, f);
        else if (kind == "side" && f.size() >= 13)
            d.sides.push_back({f[1], Int(f, 4), Int(f, 6), Int(f, 11)});
        else if (kind == "fighter" && f.size() >= 18)
            d.fighters.push_back({Int(f, 1), Int(f, 2), Int(f, 3), Int(f, 5), Int(f, 6), Int(f, 7), Int(f, 8),
                                  Int(f, 17)});
        else if (kind == "item" && f.size() >= 5)
            d.items.push_back({Int(f, 1), Int(f, 2), Int(f, 3), f.back()});
        else if (kind == "view" && f.size() >= 6)
            d.scrollX = Int(f, 1), d.scrollY = Int(f, 2), d.offsetX = Int(f, 3), d.offsetY = Int(f, 4),
            d.followed = Int(f, 5);
        else if (kind == "mission")
            d.atSea = true, d.mission = Int(f, 1), d.nation = Int(f, 2);
        else if (kind == "outcome")
            d.endCode = Int(f, 1);
        else if (kind == "objective" && f.size() >= 7)
            d.objectives.push_back({Int(f, 1), Int(f, 2), Int(f, 3), Int(f, 4), Int(f, 5), Int(f, 6)});
    }
    return d;
}

const PlayBoat* PlayDump::Boat(const std::string& name) const
{
    return FirstOf(boats, [&](const PlayBoat& b) { return SameName(b.name, name); });
}

const PlayBoat* PlayDump::BoatInSlot(int slot) const
{
    return FirstOf(boats, [&](const PlayBoat& b) { return b.slot == slot; });
}

const PlayItem* PlayDump::Item(const std::string& name) const
{
    return FirstOf(items, [&](const PlayItem& i) { return SameName(i.name, name); });
}
