// Characters and items in boats and towns, the mission sections that place
// them, the name lookups, and the name lists of new boats.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "campaign/character.h"
#include "campaign/holder.h"
#include "campaign/item.h"
#include "campaign/names.h"
#include "engine/ini.h"
#include "platform/sysrand.h"
#include "sea/supply.h"
#include "tests/sea/economyfixture.h"
#include "tools/namewriter.h"

namespace {

// The fixture runs the EconomyTest setup first, then clears both record tables and loads the
// economy world. Every test therefore starts with records that hold no name, no holder and no
// links, and with the boats and towns the helpers below place records in.
class HolderTest : public EconomyTest {
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        // Zeroed links read as "no next record" to the one-based chains. No record can still sit
        // in a list left by an earlier test.
        std::memset(ItemTable, 0, sizeof ItemTable);
        std::memset(CharacterTable, 0, sizeof CharacterTable);
        LoadEconomyWorld();
    }

    // Records 0..n-1 named, in no list.
    static void NameItems(i32 n)
    {
        // Each record is reset before it gets its name (ITEM0, ITEM1, ...) and its index, so links
        // from earlier use in the same test are cleared.
        for (i32 i = 0; i < n; ++i) {
            ItemTable[i] = {};
            std::snprintf(ItemTable[i].name, sizeof ItemTable[i].name, "ITEM%d", i);
            ItemTable[i].index = i;
        }
    }

    // Links are one-based: a head or a next of 0 ends the chain, and a value k stands for record
    // k-1. For example, a head of 4 yields record 3, and that record's next of 3 yields record 2.
    // The cap of ten entries lets a looped chain end the walk, so its comparison fails instead of
    // hanging.
    static std::vector<i32> Walk(const u32* head)
    {
        std::vector<i32> order;
        for (u32 at = *head; at != 0 && order.size() < 10; at = ItemTable[at - 1].next)
            order.push_back(static_cast<i32>(at) - 1);
        return order;
    }

    // A mission file of the given sections, open in h.
    void OpenMission(const std::string& text, IniHandle* h)
    {
        // Write and Bytes come from the base fixture. The assertion stops the test when the file
        // could not be opened.
        std::string path = Write("mission.sno", Bytes(text.begin(), text.end()));
        Ini_Open(path.c_str(), h);
        ASSERT_NE(h->data, nullptr);
    }

    // A list file: scrambled when its name ends in CRK.
    void WriteList(const std::string& name, const std::string& text)
    {
        Bytes bytes(text.begin(), text.end());
        // Only names ending in CRK are scrambled, by taking INI_RESTORE_ADDEND from every byte.
        // The tests below expect the lists read back as plain text.
        if (name.size() >= 3 && name.substr(name.size() - 3) == "CRK")
            for (u8& b : bytes)
                b = static_cast<u8>(b - INI_RESTORE_ADDEND);
        // The name lists are read from DATA/CRK.
        Write("DATA/CRK/" + name, bytes);
    }
};

// Pushing to the front builds a last-in-first-out chain and sets each record's holder to the boat.
// Unlinking keeps the neighbours joined and clears the record.
TEST_F(HolderTest, PushAndUnlinkKeepTheChainAndTheHolder)
{
    NameItems(4);
    i32 boat = BoatAt(OWNER, 1, DOCK_TOWN);
    u32* head = &BoatTable[boat].itemHead;
    for (i32 i = 0; i < 4; ++i)
        Item_PushFront(i, head);
    EXPECT_EQ(Walk(head), (std::vector<i32>{3, 2, 1, 0}));
    EXPECT_EQ(ItemTable[2].holder, HOLDER_BOAT + static_cast<u32>(boat));
    // Counting starts at 1 from the head: 1 gives record 3, and 4 gives record 0. Both 0 and 5
    // fall outside the four records and give -1.
    EXPECT_EQ(Item_NthOfBoat(boat, 1), 3);
    EXPECT_EQ(Item_NthOfBoat(boat, 4), 0);
    EXPECT_EQ(Item_NthOfBoat(boat, 5), -1);
    EXPECT_EQ(Item_NthOfBoat(boat, 0), -1);

    // The cases run in order on one chain, each on what the previous case left. The last case
    // unlinks record 0 again after it has already left the chain.
    struct Case { i32 unlinked; std::vector<i32> left; };
    const Case cases[] = {
        {2, {3, 1, 0}},   // middle
        {3, {1, 0}},      // first
        {0, {1}},         // last
        {0, {1}},         // absent: left alone
    };
    // Whatever the case, the unlinked record ends with no holder and both links at zero.
    for (const Case& c : cases) {
        Item_Unlink(c.unlinked, head);
        EXPECT_EQ(Walk(head), c.left) << c.unlinked;
        EXPECT_EQ(ItemTable[c.unlinked].holder, HOLDER_NONE);
        EXPECT_EQ(ItemTable[c.unlinked].next, 0u);
        EXPECT_EQ(ItemTable[c.unlinked].prev, 0u);
    }
    // Record 1 is now the head, so nothing comes before it.
    EXPECT_EQ(ItemTable[1].prev, 0u);
    EXPECT_EQ(Item_IsInList(1, head), 1);
    EXPECT_EQ(Item_IsInList(2, head), 0);

    // Bad records and heads that are no live list head do nothing.
    u32 stray = 0;
    // The test expects none of these three pushes to change either list: one is onto a head that
    // belongs to no boat or town, one is of record 9, and one is of record -1.
    Item_PushFront(2, &stray);
    Item_PushFront(9, head);
    Item_PushFront(-1, head);
    EXPECT_EQ(stray, 0u);
    EXPECT_EQ(Walk(head), (std::vector<i32>{1}));
}

// A record has one holder at a time. Pushing it onto a new list takes it off the old one first,
// and deleting a boat sets free everything aboard.
TEST_F(HolderTest, APushFromAnotherListMovesTheRecordAndMovingEmptiesTheSource)
{
    NameItems(3);
    i32 boat = BoatAt(OWNER, 1, DOCK_TOWN);
    u32* town = &TownTable[DOCK_TOWN].itemHead;
    for (i32 i = 0; i < 3; ++i)
        Item_PushFront(i, town);
    // Record 1 leaves the town's chain in this push, as the next line shows.
    Item_PushFront(1, &BoatTable[boat].itemHead);
    EXPECT_EQ(Walk(town), (std::vector<i32>{2, 0}));
    EXPECT_EQ(Walk(&BoatTable[boat].itemHead), (std::vector<i32>{1}));
    // Holder_FromHead maps a head pointer back to its holder code, here HOLDER_TOWN plus the
    // town's number. Holder_Head maps a record's holder code to the head it lives in.
    EXPECT_EQ(Holder_FromHead(town), u32{HOLDER_TOWN} + u32{DOCK_TOWN});
    EXPECT_EQ(Holder_Head(ItemTable[1].holder, 0), &BoatTable[boat].itemHead);

    // Boat_MoveItems returns 1 here and leaves the town with no items. The boat's order {0, 2, 1}
    // is what pushing the town's chain {2, 0} to the front, one record at a time, would give.
    EXPECT_EQ(Boat_MoveItems(town, &BoatTable[boat].itemHead), 1);
    EXPECT_EQ(*town, 0u);
    EXPECT_EQ(Walk(&BoatTable[boat].itemHead), (std::vector<i32>{0, 2, 1}));

    // A deleted boat loses its items.
    Boattab_Delete(boat);
    for (i32 i = 0; i < 3; ++i) {
        EXPECT_EQ(ItemTable[i].holder, HOLDER_NONE);
        EXPECT_EQ(ItemTable[i].state, 1);
    }
    EXPECT_EQ(Holder_Head(HOLDER_BOAT + static_cast<u32>(boat), 0), nullptr);
}

// When a town and a boat both match a CONTAINER_NAME, the town wins: "market" goes to town PORT
// even though a boat is named Market. The words ANY, ALL and -1 place nothing.
TEST_F(HolderTest, MissionSectionsPlaceRecordsInTownsBeforeBoats)
{
    i32 boat = BoatAt(OWNER, 1, -1, 640, 640);
    std::snprintf(BoatTable[boat].name, sizeof BoatTable[boat].name, "Market");
    i32 other = BoatAt(PIRATE, 1, -1, 700, 700);
    std::snprintf(BoatTable[other].name, sizeof BoatTable[other].name, "SWIFT");
    // The 300-character name is cut to 63 characters when the record is read.
    std::string longName(300, 'N');
    IniHandle h = {};
    // These sections cover a name shared by a boat and a town, a -1 container, stamp paths that
    // climb out of a directory or name a drive, an overlong name, the ANY and ALL words, and a
    // section with no NAME.
    OpenMission("[ITEM_00]\nNAME=Sea Chart\nCONTAINER_NAME=market\n"
                "[ITEM_01]\nNAME=Gold Idol\nCONTAINER_NAME=-1\nSTAMP=..\\..\\x.tga\n"
                "[ITEM_02]\nNAME=" + longName + "\nCONTAINER_NAME=ANY\n"
                "[ITEM_03]\nNAME=Compass\nCONTAINER_NAME=swift\nSTAMP=C:x.tga\n"
                "[ITEM_04]\nCONTAINER_NAME=SWIFT\n"
                "[CHARACTER_00]\nNAME=Bess Varne\nNATION=BLACK_1\nTYPE=1\nCONTAINER_NAME=SWIFT\n"
                "[CHARACTER_01]\nNAME=Old Tom\nNATION=BLUE\nCONTAINER_NAME=ALL\n",
                &h);
    // Every slot in both tables is read, including slots with no section in the file.
    for (i32 i = 0; i < ITEM_RECORDS; ++i)
        Item_Load(&h, i);
    for (i32 i = 0; i < CHARACTER_RECORDS; ++i)
        Character_Load(&h, i);
    Ini_Close(&h);

    EXPECT_EQ(ItemTable[0].holder, u32{HOLDER_TOWN} + u32{PORT});
    // Each stamp checked here, given or not, ends as W2XBATON.TGA. This includes stamps naming a
    // parent directory or a drive.
    EXPECT_STREQ(ItemTable[0].stamp, "W2XBATON.TGA");
    EXPECT_EQ(ItemTable[1].holder, HOLDER_NONE);
    EXPECT_STREQ(ItemTable[1].stamp, "W2XBATON.TGA");
    // The name is cut to 63 characters. The ANY container places the item nowhere.
    EXPECT_EQ(std::strlen(ItemTable[2].name), 63u);
    EXPECT_EQ(ItemTable[2].holder, HOLDER_NONE);
    EXPECT_EQ(ItemTable[3].holder, HOLDER_BOAT + static_cast<u32>(other));
    EXPECT_STREQ(ItemTable[3].stamp, "W2XBATON.TGA");
    // A section with no NAME leaves the name empty and the record unplaced, but its index is still
    // set.
    EXPECT_STREQ(ItemTable[4].name, "");
    EXPECT_EQ(ItemTable[4].holder, HOLDER_NONE);
    EXPECT_EQ(ItemTable[4].index, 4);
    // The name lookup ignores case. An empty name finds nothing, even though record 4's name is
    // empty.
    EXPECT_EQ(Item_FindByName("gold idol"), 1);
    EXPECT_EQ(Item_FindByName(""), -1);

    // NATION BLACK_1 reads as 7 and TYPE as 1. CONTAINER_NAME SWIFT finds the PIRATE boat named
    // SWIFT.
    EXPECT_EQ(CharacterTable[0].nation, 7);
    EXPECT_EQ(CharacterTable[0].type, 1);
    EXPECT_EQ(CharacterTable[0].holder, HOLDER_BOAT + static_cast<u32>(other));
    EXPECT_STREQ(CharacterTable[0].stamp, "W2XPRISP.TGA");
    EXPECT_EQ(CharacterTable[1].holder, HOLDER_NONE);
    // The second character has no TYPE and is found as the default of nation 2. Nation 7's only
    // character is TYPE 1, so no default is found for it.
    EXPECT_EQ(Character_FindDefault(2), 1);
    EXPECT_EQ(Character_FindDefault(7), -1);   // Bess is TYPE 1
}

// Character_SpecialAboard gives 2 with only record 0 aboard the nation-8 boat and 1 once record 1
// joins it. It gives 0 on the nation-2 boat whoever is aboard.
TEST_F(HolderTest, SpecialCharactersAboardPirateBoats)
{
    i32 pirate = BoatAt(8, 1, -1, 640, 640);
    i32 blue = BoatAt(2, 1, -1, 800, 800);
    const char* names[3] = {"Hsiu Marel", "Bess Varne", "Old Tom"};
    for (i32 i = 0; i < 3; ++i) {
        std::snprintf(CharacterTable[i].name, sizeof CharacterTable[i].name, "%s", names[i]);
        CharacterTable[i].type = 1;
        CharacterTable[i].nation = 8;
    }
    Character_PushFront(0, &BoatTable[pirate].characterHead);
    // All three records are TYPE 1 of nation 8; only the mix aboard changes the result.
    EXPECT_EQ(Character_SpecialAboard(pirate), 2);
    Character_PushFront(1, &BoatTable[pirate].characterHead);
    EXPECT_EQ(Character_SpecialAboard(pirate), 1);
    Character_PushFront(2, &BoatTable[blue].characterHead);
    // Pushing record 1 onto the blue boat takes it off the pirate boat, so the pirate boat is back
    // to record 0 alone.
    Character_PushFront(1, &BoatTable[blue].characterHead);
    EXPECT_EQ(Character_SpecialAboard(blue), 0);     // not a pirate
    EXPECT_EQ(Character_SpecialAboard(pirate), 2);   // Bess went over
    EXPECT_EQ(Character_NthOfBoat(blue, 1), 1);
    EXPECT_EQ(Character_NthOfBoat(blue, 2), 2);

    // With record 2 made type 0, it becomes the blue list's default of nation 8. Dropping the
    // transient characters then removes it and keeps TYPE 1 record 1.
    CharacterTable[2].type = 0;
    EXPECT_EQ(Character_ListHasDefaultOf(8, &BoatTable[blue].characterHead), 1);
    // After the drop, record 1 is the only one left, so asking for a second gives -1.
    Boat_DropTransientCharacters(&BoatTable[blue].characterHead);
    EXPECT_EQ(Character_NthOfBoat(blue, 1), 1);
    EXPECT_EQ(Character_NthOfBoat(blue, 2), -1);
}

// A sunk boat gives back every default character aboard, however many of
// one nation: none is lost; the others go down with it. A looped list
// (a corrupt saved game) is walked no further than the table.
TEST_F(HolderTest, ASunkBoatGivesBackEveryDefaultCharacterAboard)
{
    // Records 0 and 2 are type 0 and record 1 is type 1, all of nation 2. Pushing in order 0, 1, 2
    // leaves record 2 at the head.
    i32 boat = BoatAt(2, 1, -1, 800, 800);
    u32* head = &BoatTable[boat].characterHead;
    const char* names[3] = {"Envoy", "Clerk", "Old Tom"};
    const i32 types[3] = {0, 1, 0};
    for (i32 i = 0; i < 3; ++i) {
        std::snprintf(CharacterTable[i].name, sizeof CharacterTable[i].name, "%s", names[i]);
        CharacterTable[i].type = types[i];
        CharacterTable[i].nation = 2;
        Character_PushFront(i, head);
    }
    // Both type-0 records come out with no holder and state 0. The type-1 record also loses its
    // holder but ends with state 1.
    Boat_RemoveFromPlay(boat, 1, 1);
    for (i32 i : {0, 2}) {
        EXPECT_EQ(CharacterTable[i].holder, HOLDER_NONE) << names[i];
        EXPECT_EQ(CharacterTable[i].state, 0) << names[i];
    }
    EXPECT_EQ(CharacterTable[1].holder, HOLDER_NONE);
    EXPECT_EQ(CharacterTable[1].state, 1);   // lost with the boat

    i32 other = BoatAt(2, 1, -1, 900, 900);
    head = &BoatTable[other].characterHead;
    for (i32 i = 0; i < 3; ++i)
        Character_PushFront(i, head);
    CharacterTable[2].type = 1;
    // Record 0 was pushed first, so it is last in the chain. Pointing its next back at the head
    // closes a loop of three records.
    CharacterTable[0].next = *head;   // the last links back to the first
    // The walk must end on the looped list. It drops type-0 record 0 and keeps records 1 and 2,
    // now both type 1.
    Boat_DropTransientCharacters(head);
    EXPECT_EQ(Character_IsInList(0, head), 0);
    EXPECT_EQ(Character_IsInList(1, head), 1);
    EXPECT_EQ(Character_IsInList(2, head), 1);
}

// Lookups compare 14 characters and ignore case. ANY and ALL match no town or boat.
TEST_F(HolderTest, NameLookupsCompareFourteenCharactersIgnoringCase)
{
    i32 boat = BoatAt(OWNER, 1, -1, 640, 640);
    std::snprintf(BoatTable[boat].name, sizeof BoatTable[boat].name, "SEA WOLF");
    EXPECT_EQ(Town_FindByName("docktown"), DOCK_TOWN);
    EXPECT_EQ(Town_FindByName("HIDEOUT"), LAIR);
    // "HIDE" is a prefix of "HIDEOUT" but does not match: the name must match within the first 14
    // characters, not just its own length.
    EXPECT_EQ(Town_FindByName("HIDE"), -1);
    EXPECT_EQ(Town_FindByName("ANY"), -1);
    EXPECT_EQ(Boattab_FindByName("Sea Wolf"), boat);
    EXPECT_EQ(Boattab_FindByName("ALL"), -1);
    std::snprintf(TownTable[LAIR].name, sizeof TownTable[LAIR].name, "ABCDEFGHIJKLMN");
    // The query matches because only its first 14 characters are compared; "OPQ" lies past them.
    EXPECT_EQ(Town_FindByName("abcdefghijklmnOPQ"), LAIR);
    // The lookup searches only towns below MissionTownCount, so LAIR falls outside the first two
    // and is no longer found.
    MissionTownCount = 2;   // only the mission's towns count
    EXPECT_EQ(Town_FindByName("ABCDEFGHIJKLMN"), -1);
}

// The first line of a list gives a count, and draws come only from that many names. Names already
// borne by boats get a number added, and names are cut to 14 characters.
TEST_F(HolderTest, NameListsDrawAmongTheNamesPresentAndNumberRepeats)
{
    // The count is 25 but 40 names follow, so only N0 to N24 may be drawn.
    std::string many = "25\n";
    for (i32 i = 0; i < 40; ++i)
        many += "N" + std::to_string(i) + "\n";
    WriteList("NAME_UK.CRK", many);
    char out[BOAT_NAME_SIZE];
    // Across 200 draws, none may go past the 25th name.
    for (i32 draw = 0; draw < 200; ++draw) {
        Names_RandomName(1, out);
        ASSERT_EQ(out[0], 'N');
        EXPECT_LT(std::stoi(out + 1), 25) << out;
    }
    // A nation outside the lists draws from the first list, here NAME_UK.
    Names_RandomName(42, out);   // outside the nations: the first list
    EXPECT_EQ(out[0], 'N');

    // One name only, between runs of line ends; boats bearing it add numbers.
    WriteList("NAME_FR.CRK", "01\r\n\r\n\n\nBRAVE\r\n\n");
    Names_RandomName(2, out);
    EXPECT_STREQ(out, "BRAVE");
    i32 first = BoatAt(2, 1, -1, 640, 640);
    std::snprintf(BoatTable[first].name, sizeof BoatTable[first].name, "%s", out);
    // With one boat named BRAVE, the next draw becomes "BRAVE 2". Nation 3 draws from the same
    // list here.
    Names_RandomName(3, out);
    EXPECT_STREQ(out, "BRAVE 2");
    i32 second = BoatAt(2, 1, -1, 800, 800);
    std::snprintf(BoatTable[second].name, sizeof BoatTable[second].name, "%s", out);
    // With BRAVE and BRAVE 2 both afloat, the number rises to 3.
    Names_RandomName(3, out);
    EXPECT_STREQ(out, "BRAVE 3");

    // A name of 12 characters or more gets no number; a longer one is cut.
    WriteList("NAME_SP.CRK", "1\nTWELVE CHARS\n");
    // A boat already bears the 12-character name, yet the draw still gives it unnumbered.
    i32 third = BoatAt(4, 1, -1, 900, 640);
    std::snprintf(BoatTable[third].name, sizeof BoatTable[third].name, "TWELVE CHARS");
    Names_RandomName(4, out);
    EXPECT_STREQ(out, "TWELVE CHARS");
    // The 19-character name keeps only its first 14 characters: "A NAME FAR TOO".
    WriteList("NAME_SP.CRK", "1\nA NAME FAR TOO LONG\n");
    Names_RandomName(4, out);
    EXPECT_STREQ(out, "A NAME FAR TOO");

    // A count past the names draws among those present.
    WriteList("NAME_NL.CRK", "99\nX\nY\nZ\n");
    // The count of 99 is past the three names, so each draw is one of X, Y or Z.
    for (i32 draw = 0; draw < 50; ++draw) {
        Names_RandomName(5, out);
        ASSERT_EQ(std::strlen(out), 1u);
        EXPECT_TRUE(out[0] >= 'X' && out[0] <= 'Z');
    }
}

// Every name of the data set's lists reaches a new boat whole: the game keeps
// 14 characters of a drawn name, so a longer one would sail cut short.
TEST_F(HolderTest, TheDataSetsListsGiveBoatsTheirNamesWhole)
{
    // The writer produces the data set's six lists under root. Each list is then tied to the
    // nation that draws from it.
    ASSERT_TRUE(NameWriter_Generate(root));
    // The nations of the writer's lists, in list order.
    const i32 nationOfList[NAMEWRITER_LISTS] = {1, 2, 4, 5, 6, 7};
    char out[BOAT_NAME_SIZE];
    for (int list = 0; list < NAMEWRITER_LISTS; ++list) {
        ASSERT_EQ(std::string(Names_ListFile(nationOfList[list])),
                  std::string("CRK\\") + NameWriter_FileName(list));
        std::vector<std::string> names = NameWriter_Names(list);
        std::set<std::string> drawn;
        // 400 draws are expected to reach every name in the list. Set equality fails both on a
        // missing name and on a name that came out cut or numbered.
        for (i32 draw = 0; draw < 400; ++draw) {
            Names_RandomName(nationOfList[list], out);
            drawn.insert(out);
        }
        // The lists are checked on an empty table of boats here, so no drawn name gets a number.
        EXPECT_EQ(drawn, std::set<std::string>(names.begin(), names.end())) << NameWriter_FileName(list);
    }

    // The writer refuses a list the game would cut or could not number.
    std::vector<std::string> names = NameWriter_Names(0);
    // The writer's own first list passes its check.
    EXPECT_TRUE(NameWriter_ListFits(names));
    std::vector<std::string> cut = names;
    // A 15-letter name would be cut to 14, so the list fails.
    cut[3] = "FIFTEEN LETTERS";
    EXPECT_FALSE(NameWriter_ListFits(cut));
    std::vector<std::string> short12;
    for (const std::string& name : names)
        short12.push_back(name.substr(0, 11));
    EXPECT_FALSE(NameWriter_ListFits(short12));
    // A list one name short fails as well.
    names.pop_back();
    EXPECT_FALSE(NameWriter_ListFits(names));
}

TEST_F(HolderTest, AMissingCrkFileFallsBackToPlainIniAndNoFileGivesAnEmptyName)
{
    // There is no CRK file for nation 6, but a plain NAME_MA.INI is present. It is read
    // unscrambled: count 2, with one name present.
    Write("DATA/CRK/NAME_MA.INI", Bytes{'2', '\n', 'T', 'R', 'A', 'D', 'E', 'R', '\n'});
    char out[BOAT_NAME_SIZE] = "x";
    Names_RandomName(6, out);
    EXPECT_STREQ(out, "TRADER");
    // Nation 7 has neither file, so the name comes back empty. Exactly one code is added to the
    // record of reports.
    size_t before = Codes().size();
    Names_RandomName(7, out);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(Codes().size(), before + 1);
}

}  // namespace
