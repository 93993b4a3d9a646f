/*
 * Keeps the eight character records in one table and runs every list operation through HolderList
 * over that table, so a boat's or a town's list is only a head word that links records by index +
 * 1. Character_Load fills one record from its mission-file section and links it into the list its
 * container name names. The search helpers treat a record with an empty name as unused. Packing
 * turns links into byte offsets of the 109-byte saved records, and unpacking turns them back.
 */
#include "campaign/character.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "campaign/holder.h"
#include "campaign/holderlist.h"
#include "campaign/mission.h"
#include "engine/ini.h"
#include "engine/pack.h"
#include "sea/boattab.h"

CharacterRecord CharacterTable[CHARACTER_RECORDS] = {};

using CharacterList = HolderList<CharacterRecord, CHARACTER_RECORDS>;

void Character_LoseList(u32* head)
{
    CharacterList::LoseAll(CharacterTable, head);
}

void Character_ResetLinks(i32 count)
{
    CharacterList::ResetLinks(CharacterTable, count);
}

void Character_Load(const IniHandle* handle, i32 i)
{
    if (!CharacterList::IsRecord(i))
        return;
    CharacterRecord& c = CharacterTable[i];
    // Cleared before any reading, so a record whose NAME is DEFAULT stays with an empty name,
    // which the searches below skip as unused.
    c = {};
    c.index = i;
    char section[20];
    std::snprintf(section, sizeof section, "CHARACTER_%02i", i);
    char text[INI_BUFFER_SIZE];
    Ini_GetString(section, "NAME", "DEFAULT", text, sizeof text, handle);
    if (strcasecmp(text, "DEFAULT") == 0)
        return;   // an unused record, in no list
    // The %.63s bound keeps the copy within the 64-byte name together with its terminator.
    std::snprintf(c.name, sizeof c.name, "%.63s", text);
    Ini_GetString(section, "NATION", "DEFAULT", text, sizeof text, handle);
    c.nation = static_cast<u8>(Mission_NationFromName(text));
    Ini_GetString(section, "STAMP", "W2XPRISP.TGA", text, sizeof text, handle);
    Holder_SafeStamp(text, "W2XPRISP.TGA", c.stamp, sizeof c.stamp);
    c.type = Ini_GetInt(section, "TYPE", 0, handle);
    Ini_GetString(section, "CONTAINER_NAME", "DEFAULT", text, sizeof text, handle);
    // A container name with no match leaves the character loaded, with its name and nation set,
    // but in no list.
    if (u32* head = Holder_FindContainer(text, 1))
        Character_PushFront(i, head);
}

i32 Character_FindByName(const char* name)
{
    if (!name || !*name)
        return -1;
    for (i32 i = 0; i < CHARACTER_RECORDS; ++i)
        if (CharacterTable[i].name[0] && strcasecmp(CharacterTable[i].name, name) == 0)
            return i;
    return -1;
}

i32 Character_FindDefault(i32 nation)
{
    for (i32 i = 0; i < CHARACTER_RECORDS; ++i) {
        const CharacterRecord& c = CharacterTable[i];
        if (c.name[0] && c.type == 0 && c.nation == nation)
            return i;
    }
    return -1;
}

i32 Character_ListHasDefaultOf(i32 nation, const u32* head)
{
    for (i32 i = 0; i < CHARACTER_RECORDS; ++i) {
        const CharacterRecord& c = CharacterTable[i];
        if (c.name[0] && c.type == 0 && c.nation == nation && Character_IsInList(i, head))
            return 1;
    }
    return 0;
}

static i32 NamedAboard(const BoatRecord* boat, const char* name)
{
    i32 c = Character_FindByName(name);
    // A name missing from the table gives -1, which counts as not aboard.
    return c >= 0 && Character_IsInList(c, &boat->characterHead);
}

i32 Character_SpecialAboard(i32 boat)
{
    const BoatRecord* b = Boattab_Boat(boat);
    // Only nations 7 to 10 are checked, and Bess Varne is tested first, so with both characters
    // aboard the result is 1.
    if (!b || b->nation < 7 || b->nation > 10)
        return 0;
    if (NamedAboard(b, "Bess Varne"))
        return 1;
    if (NamedAboard(b, "Hsiu Marel"))
        return 2;
    return 0;
}

i32 Character_IsInList(i32 character, const u32* head)
{
    return CharacterList::IsIn(CharacterTable, character, head);
}

void Character_Unlink(i32 character, u32* head)
{
    CharacterList::Unlink(CharacterTable, character, head);
}

static bool IsDefaultCharacter(const CharacterRecord& c) { return c.type == 0; }

void Character_UnlinkDefaults(u32* head)
{
    CharacterList::UnlinkWhere(CharacterTable, head, IsDefaultCharacter);
}

void Character_PushFront(i32 character, u32* head)
{
    CharacterList::PushFront(CharacterTable, character, head, 1);
}

i32 Character_NthOfBoat(i32 boat, i32 n)
{
    BoatRecord* b = Boattab_Boat(boat);
    return b ? CharacterList::Nth(CharacterTable, &b->characterHead, n) : -1;
}

namespace {
// A link (record + 1, 0 none) as a byte offset in the saved table (-1 none),
// and back; an offset off the table or between records reads as none.
u32 CharacterLinkToOffset(u32 link)
{
    // For example, link 1 gives offset 0 and link 8 gives 7 * 109 = 763, while links 0 and 9 give
    // 0xFFFFFFFF.
    return link == 0 || link > CHARACTER_RECORDS ? 0xFFFFFFFFu : (link - 1) * CHARACTER_SAVED_BYTES;
}
u32 CharacterOffsetToLink(u32 offset)
{
    // For example, offset 218 is 2 * 109 and gives link 3; offset 0xFFFFFFFF leaves a remainder of
    // 74 and reads back as 0.
    if (offset % CHARACTER_SAVED_BYTES != 0 || offset / CHARACTER_SAVED_BYTES >= CHARACTER_RECORDS)
        return 0;
    return offset / CHARACTER_SAVED_BYTES + 1;
}
}

void Character_PackTable(u8* out)
{
    PackCursor c{out};
    for (const auto& r : CharacterTable)
    {
        const u32 next = CharacterLinkToOffset(r.next), prev = CharacterLinkToOffset(r.prev);
        // The fields follow the order that CharacterSerialisedBytes counts, which adds up to 109
        // bytes for each record.
        c(r.name)(r.index)(r.type)(r.nation)(next)(prev)(r.holder)(r.stamp)(r.state);
    }
}

void Character_UnpackTable(const u8* in)
{
    UnpackCursor c{in};
    for (auto& r : CharacterTable)
    {
        // The cursor is reset to the start of each record, so every record is read at a multiple
        // of 109 bytes whatever the chain consumed.
        c.at = in;
        c(r.name)(r.index)(r.type)(r.nation)(r.next)(r.prev)(r.holder)(r.stamp)(r.state);
        r.next = CharacterOffsetToLink(r.next);
        r.prev = CharacterOffsetToLink(r.prev);
        // The terminators are forced so that a saved name or stamp that fills its array cannot be
        // read past its end.
        r.name[sizeof r.name - 1] = 0;
        r.stamp[sizeof r.stamp - 1] = 0;
        in += CHARACTER_SAVED_BYTES;
    }
}
