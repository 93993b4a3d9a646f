/*
 * Builds a PlayDump from a state-dump file. PlayDump_Read splits the file's text into records, and
 * ReadRecord sorts each record by its kind. List kinds are appended to vectors in dump order.
 * Single-valued kinds (frame, view, mission, outcome, battle) overwrite their fields, so the last
 * such line wins. The lookup methods return a pointer to the first matching entry inside the
 * dump's own vectors, so the pointer is only usable while that PlayDump lives unchanged.
 */
#include "tests/e2e/playdump.h"

#include <cctype>
#include <cstdlib>

#include "tests/e2e/e2erun.h"
#include "tests/support/dumpread.h"

namespace {

// Compares sizes first, then each byte upper-cased through unsigned char, so "Fury" matches "FURY"
// but "Fury" never matches "Furys".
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
    // Returns the entry's address inside the vector; a later push_back on that list could leave
    // the pointer dangling.
    for (const T& entry : list)
        if (test(entry))
            return &entry;
    return nullptr;
}

PlayBoat BoatOf(const DumpRecord& r)
{
    PlayBoat b;
    b.slot = r.Int("SLOT"), b.nation = r.Int("NATION"), b.type = r.Int("TYPE"), b.x = r.Int("X"), b.y = r.Int("Y");
    b.hull = r.Int("HULL"), b.sails = r.Int("SAILS");
    // Fields S1 to S10 land in stock[0] to stock[9], so goods code k sits at stock[k-1]; for
    // example S10, the gold, lands in stock[9], which Gold() reads.
    for (int k = 0; k < 10; ++k)
        b.stock[k] = r.Int("S" + std::to_string(k + 1));
    b.place = r.Int("PLACE"), b.placeIndex = r.Int("PLACEINDEX"), b.motion = r.Int("MOTION");
    b.boatEngagement = r.Int("BOATENG"), b.townEngagement = r.Int("TOWNENG");
    b.name = r["NAME"];
    return b;
}

PlayTown TownOf(const DumpRecord& r)
{
    // The brace list follows PlayTown's member order (index, owner, kind, drydock, lighthouse,
    // fortress, house, name); reordering either side silently swaps the levels.
    return {r.Int("INDEX"),     r.Int("OWNER"),    r.Int("KIND"),  r.Int("DRYDOCK"),
            r.Int("LIGHTHOUSE"), r.Int("FORTRESS"), r.Int("HOUSE"), r["NAME"]};
}

PlayEngagement EngagementOf(const DumpRecord& r)
{
    // The brace list must match PlayEngagement's member order, ending with TOWN in the town
    // member.
    return {r.Int("INDEX"),   r.Int("STATE"),   r.Int("MODE"),  r.Int("COUNTDOWN"),
            r.Int("NATIONA"), r.Int("NATIONB"), r.Int("TOTAL"), r.Int("TOWN")};
}

PlayArmada ArmadaOf(const DumpRecord& r)
{
    PlayArmada a;
    a.index = r.Int("INDEX"), a.nation = r.Int("NATION"), a.number = r.Int("NUMBER");
    // The armada's slot fields start at SLOT0, unlike the boat's stock fields, which start at S1.
    for (int k = 0; k < 16; ++k)
        a.slots[k] = r.Int("SLOT" + std::to_string(k));
    a.name = r["NAME"];
    return a;
}

void ReadBattle(PlayDump* d, const DumpRecord& r)
{
    // Nothing here clears battle, so a dump is out of battle only when it carries no battle line.
    d->battle = true;
    d->phase = r["PHASE"];
    d->cameraX = r.Int("CAMX"), d->cameraY = r.Int("CAMY");
    d->message = r["MESSAGE"];
}

void ReadRecord(PlayDump* d, const DumpRecord& r)
{
    const std::string& kind = r.kind;
    // Record kinds not listed below are skipped without notice.
    if (kind == "frame")
        d->frame = r.Int("F");
    else if (kind == "boat")
        d->boats.push_back(BoatOf(r));
    else if (kind == "town")
        d->towns.push_back(TownOf(r));
    else if (kind == "engagement")
        d->engagements.push_back(EngagementOf(r));
    else if (kind == "battle")
        ReadBattle(d, r);
    else if (kind == "side")
        d->sides.push_back({r["WHO"], r.Int("NATION"), r.Int("ALIVE"), r.Int("LEADER")});
    else if (kind == "fighter")
        d->fighters.push_back({r.Int("INDEX"), r.Int("NATION"), r.Int("KIND"), r.Int("COL"), r.Int("ROW"),
                               r.Int("STATE"), r.Int("HP"), r.Int("SELECTED")});
    else if (kind == "item")
        d->items.push_back({r.Int("INDEX"), r.Int("HOLDER"), r.Int("STATE"), r["NAME"]});
    else if (kind == "armada")
        d->armadas.push_back(ArmadaOf(r));
    else if (kind == "view")
        d->scrollX = r.Int("SCROLLX"), d->scrollY = r.Int("SCROLLY"), d->offsetX = r.Int("OFFSETX"),
        d->offsetY = r.Int("OFFSETY"), d->followed = r.Int("FOLLOWED");
    else if (kind == "mission")
        d->atSea = true, d->mission = r.Int("NUMBER"), d->nation = r.Int("NATION");
    else if (kind == "outcome")
        d->endCode = r.Int("END");
    else if (kind == "objective")
        d->objectives.push_back({r.Int("NATION"), r.Int("INDEX"), r.Int("PRIORITY"), r.Int("ACTIVE"),
                                 r.Int("FINISHED"), r.Int("SUCCEEDED")});
}

}  // namespace

PlayDump PlayDump_Read(const std::string& path)
{
    PlayDump d;
    std::string text = TestKit_ReadFile(path);
    // read only tells whether any text came back; an empty text yields no records and leaves every
    // default in place.
    d.read = !text.empty();
    for (const DumpRecord& r : DumpRead_Text(text, path))
        ReadRecord(&d, r);
    return d;
}

const PlayBoat* PlayDump::Boat(const std::string& name) const
{
    // With two boats of the same name in any case, only the earlier one in the dump is ever found.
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

const PlayArmada* PlayDump::Armada(const std::string& name) const
{
    return FirstOf(armadas, [&](const PlayArmada& a) { return SameName(a.name, name); });
}

const PlayTown* PlayDump::TownAt(int index) const
{
    return FirstOf(towns, [&](const PlayTown& t) { return t.index == index; });
}
