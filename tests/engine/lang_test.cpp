/*
 * Tests the language loader. Each shell test writes a settings file that names a language and,
 * when needed, a language file under the test root, then calls Lang_Load. It then checks the text
 * slots, the links from picture names to tip numbers, the language code and file path, the live
 * allocation count and any message boxes. Generated files come from TextSet_Generate and are read
 * back in order with TextSet_Language, so each slot can be compared with the entry that should
 * fill it. Lang_FillText is tested on its own, without the shell.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/lang.h"
#include "engine/ourmem.h"
#include "platform/syswin.h"
#include "tests/engine/shellfixture.h"
#include "tools/iniwriter.h"
#include "tools/textset.h"

class LangTest : public ShellTest {
protected:
    // Lang_Free runs before the shell's own teardown, so the texts and path kept by Lang_Load are
    // released between tests.
    void TearDown() override
    {
        Lang_Free();
        ShellTest::TearDown();
    }

    void SetLanguage(const std::string& name)
    {
        // The name is written unchecked, so the rejection test can put separators, a colon, a dot,
        // a space or nothing into the LANGUAGE key.
        TestKit_WriteFile(root + "/ZIZEZEDO.INI", "[GENERAL]\r\nLANGUAGE=" + name + "\r\n");
    }

    void WriteLanguageFile(const std::string& name, const std::string& text)
    {
        // This is the file the loader reports in LanguageFilePath, though it writes the DATA and
        // CRK joins with backslashes.
        TestKit_WriteFile(root + "/DATA/CRK/L_" + name + ".CRK", text);
    }
};

// These are the slots the loader leaves null. 158 and 159 are the ones the numbering test steps
// over, and 268 is the first slot past the 98 tips that start at 170.
static bool NeverFilled(i32 slot)
{
    return slot == 0 || slot == 1 || slot == 158 || slot == 159 || slot == 268;
}

// Returns the first section with that name. When there is none it returns a static empty section,
// so callers may keep the reference and see zero entries.
static const IniSection& SectionOf(const IniDocument& document, const std::string& name)
{
    for (const IniSection& section : document)
        if (section.name == name)
            return section;
    static const IniSection none;
    return none;
}

// The "<absent>" result shows a missing key plainly in the failure output.
static std::string ValueOf(const IniSection& section, const std::string& key)
{
    for (const auto& [entryKey, value] : section.entries)
        if (entryKey == key)
            return value;
    return "<absent>";
}

// A null slot becomes "<null>" because building a std::string from a null pointer is undefined.
static std::string Text(i32 slot)
{
    return TextTable[slot] ? TextTable[slot] : "<null>";
}

TEST_F(LangTest, GeneratedFileFillsEverySlotAndLink)
{
    StartShell();
    ASSERT_TRUE(TextSet_Generate(root));
    SetLanguage("ENGLISH");
    // The baseline is taken before loading, so the later counts measure only what Lang_Load keeps.
    i32 live = OurMem_LiveBlocks();
    Lang_Load();
    Lang_Load();   // a second load replaces the first
    EXPECT_STREQ(LanguageCode, "ENG");
    // The root part uses the fixture's forward slash, while the loader joins DATA and CRK with
    // backslashes.
    EXPECT_EQ(std::string(LanguageFilePath), root + "/DATA\\CRK\\L_ENGLISH.CRK");

    std::set<std::string> seen;
    // Each fillable slot must be non-null and must not be the DEFAULT fallback. The set catches
    // two slots filled from the same text.
    for (i32 slot = 0; slot < TEXT_SLOT_COUNT; ++slot) {
        SCOPED_TRACE(slot);
        if (NeverFilled(slot)) {
            EXPECT_EQ(TextTable[slot], nullptr);
            continue;
        }
        ASSERT_NE(TextTable[slot], nullptr);
        EXPECT_STRNE(TextTable[slot], "DEFAULT");
        EXPECT_TRUE(seen.insert(TextTable[slot]).second) << "text twice: " << TextTable[slot];
    }
    // Only the texts and the path stay allocated: the file itself is closed.
    EXPECT_EQ(OurMem_LiveBlocks(), live + 264 + 1);

    // The generated file is read back as ordered sections, so slots can be checked against values
    // by key.
    IniDocument document = TextSet_Language();
    // VS_CANONS is a key in three sections, and each one fills its own slot.
    EXPECT_EQ(Text(VS_CANONS_BOATTYPES), ValueOf(SectionOf(document, "BOATTYPES"), "VS_CANONS"));
    EXPECT_EQ(Text(VS_CANONS_BUILDINGS), ValueOf(SectionOf(document, "BUILDINGS"), "VS_CANONS"));
    EXPECT_EQ(Text(VS_CANONS_CONTENU), ValueOf(SectionOf(document, "CONTENU"), "VS_CANONS"));
    EXPECT_EQ(Text(VS_ALLURE), ValueOf(SectionOf(document, "BOATTYPES"), "VS_ALLURE"));
    EXPECT_EQ(Text(VS_PBSLOTSNB), ValueOf(SectionOf(document, "BOOK"), "VS_PBSLOTSNB"));
    EXPECT_EQ(Text(VS_REPUT0), ValueOf(SectionOf(document, "VESPARO"), "VS_REPUT0"));
    EXPECT_EQ(Text(VS_REPUT9), ValueOf(SectionOf(document, "VESPARO"), "VS_REPUT9"));
    // The towns list cuts this word past 11 letters: it must fit whole.
    EXPECT_LE(std::strlen(TextTable[VS_AGRESSIVITE]), 11u) << Text(VS_AGRESSIVITE);
    // Tip n of the IB section fills slot VS_IB_FIRST + n, in file order.
    const IniSection& tips = SectionOf(document, "IB");
    ASSERT_EQ(tips.entries.size(), 98u);
    for (i32 number = 0; number < 98; ++number)
        EXPECT_EQ(Text(VS_IB_FIRST + number), tips.entries[number].second) << number;

    // Each VIGN_IB entry pairs a picture file name with a tip number, and the lookup must give
    // back that number.
    const IniSection& links = SectionOf(document, "VIGN_IB");
    for (const auto& [picture, number] : links.entries)
        EXPECT_EQ(Lang_GetTooltipOfPicture(picture.c_str()), std::stoi(number)) << picture;
    EXPECT_EQ(TooltipLinkCount, static_cast<i32>(links.entries.size()) + 1);   // W2SAROLL twice
    EXPECT_LE(TooltipLinkCount, TOOLTIP_COUNT);
    // A clean load shows no message box.
    EXPECT_EQ(SysWin_BoxCount(), 0);

    Lang_Free();
    // After the free the live count returns to the baseline and the slots are null again.
    EXPECT_EQ(OurMem_LiveBlocks(), live);
    EXPECT_EQ(TextTable[VS_ALLURE], nullptr);
}

// Each panel picture a button shows under the resting cursor, and the words
// its tool-tip must hold to name that button's role on the panel.
TEST_F(LangTest, EveryPanelButtonsToolTipNamesItsRole)
{
    StartShell();
    ASSERT_TRUE(TextSet_Generate(root));
    SetLanguage("ENGLISH");
    Lang_Load();
    struct Tip {
        const char* picture;
        const char* words;
    };
    // The words are matched as substrings, so the text around them may change.
    const Tip tips[] = {
        // The top strip: disabled without a ship of yours, lit under the cursor.
        {"W1CANOND", "Sails, shot and orders"},
        {"W1CANONL", "Sails, shot and orders"},
        {"W1ETATL", "State of the ship"},
        {"W1CALESD", "Hold"},
        {"W1CALESL", "Hold"},
        // The site strip: disabled at sea, lit in a town.
        {"W3BOATD", "Shipyard"},
        {"W3BOATL", "ships for sale"},
        {"W3COMPTL", "Town buildings"},
        {"W3COMPTD", "Town buildings"},
        {"W3TRSFL", "Exchange with another ship"},
        {"W3COMML", "Trade"},
        {"W3COMMD", "Trade"},
        {"W3ESPIOL", "spies"},
        // The bottom zone.
        {"W4MISSIL", "Info messages"},
        {"W4SELECL", "Select all"},
        {"W4MESSAL", "Objective messages"},
        {"WGBTLONL", "Towns list"},
        // The same long picture is every page's tab, plain or chosen.
        {"WGBTLONN", "tab"},
        {"WGBTLONP", "tab"},
        // Arrows of the pages.
        {"W2SAROLL", "Previous ship"},
        {"W2SARORL", "Next ship"},
        {"W2SAROLN", "Previous ship"},
        {"W2BAROLL", "Previous goods"},
        {"W2BARORL", "Next goods"},
        {"W5BAROLL", "Previous goods"},
        {"W5BARORN", "Next goods"},
        {"W2BAR2LL", "Previous person aboard"},
        {"W2BAR2RL", "Next person aboard"},
        {"W5PAYSLL", "Previous nation"},
        {"W5PAYSRL", "Next nation"},
        {"W5VILLHL", "Previous page"},
        {"W5VILLBL", "Next page"},
        // Transfers and payment.
        {"W2TRSFLL", "toward the town"},
        {"W2TRSFRL", "toward the ship"},
        {"W2TRSFhL", "Bring aboard"},
        {"W2TRSFbL", "Send to the other ship"},
        {"W2BTPAYL", "Pay"},
        {"W5ACHATL", "selling price"},
        {"W5VENTEL", "buying price"},
        // The sails page's rows show their plain or their chosen picture.
        {"W2BOUL1N", "Round shot"},
        {"W2BOUL2P", "Chain shot"},
        {"W2BOUL3N", "Explosive"},
        {"W2BOUL4P", "Crockery"},
        {"W2_B025N", "three quarters"},
        {"W2_B050P", "half"},
        {"W2_B075N", "a quarter"},
        {"W2_B100P", "Never resupply"},
    };
    for (const Tip& tip : tips) {
        // The picture keys in the file carry the ".TGA" suffix, so it is added here.
        i32 number = Lang_GetTooltipOfPicture((std::string(tip.picture) + ".TGA").c_str());
        // -1 means the picture has no link.
        ASSERT_GE(number, 0) << tip.picture << " has no tool-tip";
        EXPECT_NE(Text(VS_IB_FIRST + number).find(tip.words), std::string::npos)
            << tip.picture << ": \"" << Text(VS_IB_FIRST + number) << "\" lacks \"" << tip.words << "\"";
    }
    // Every link the file asks for is kept: none falls past the game's room.
    EXPECT_EQ(TooltipLinkCount, TextSet_TooltipLinksMade());
    // Together with the equality above, this shows that every link the generator made fit the
    // table.
    EXPECT_LE(TextSet_TooltipLinksMade(), TOOLTIP_COUNT);
}

// Sections of the language file, in the file's order, with the slot of
// their first text and their count: each text takes the next slot, except
// that slots 158 and 159 are passed over.
TEST_F(LangTest, EachGeneratedTextLandsInTheSlotItsPlaceNumbers)
{
    StartShell();
    ASSERT_TRUE(TextSet_Generate(root));
    SetLanguage("ENGLISH");
    Lang_Load();
    struct Numbering {
        const char* section;
        const char* firstKey;
        i32 firstSlot;
        size_t count;
    };
    // Each section starts where the previous one ended, for example BOATTYPES at 2 + 6 gives
    // BUILDINGS 8. VESPARO's 15 texts take 153 to 157, skip 158 and 159, and take 160 to 169, so
    // IB starts at 170 and its 98 tips end at 267.
    const Numbering numbering[] = {
        {"BOATTYPES", "VS_ALLURE", 2, 6},       {"BUILDINGS", "VS_CALESECHE", 8, 15},
        {"CONTENU", "VS_MEN", 23, 14},          {"INTERFACE", "VS_VILLES", 37, 12},
        {"BOOK", "VS_TUTORIAL", 49, 33},        {"PAYS", "VS_NATIONRED", 82, 17},
        {"MESSAGE", "VS_NOTEENOUGHGOLD", 99, 42}, {"BOARDING", "VS_ENNEMYSURRENDER", 141, 12},
        {"VESPARO", "VS_NAMERED", 153, 15},     {"IB", "000", 170, 98},
    };
    IniDocument document = TextSet_Language();
    // The listed sections must be the file's first ten, in this order.
    size_t at = 0;
    for (const Numbering& n : numbering) {
        SCOPED_TRACE(n.section);
        ASSERT_LT(at, document.size());
        const IniSection& section = document[at++];
        ASSERT_EQ(section.name, n.section);
        // The boat types' long names (VS_TYPE_...) and the tutorial pages'
        // lines (VS_TUTORIALn_Lm) and the options page's texts share their
        // sections but are read by key
        // where they are shown, not into slots.
        std::vector<std::pair<std::string, std::string>> slotted;
        // Entries read by key are dropped, so only slotted ones are counted and placed.
        for (const auto& entry : section.entries) {
            static const char* const OptionsKeys[] = {"VS_VOLTITLE", "VS_DIFFTITLE", "VS_CD",
                                                      "VS_SFX", "VS_VOICES", "VS_EASY",
                                                      "VS_NORMAL", "VS_HARD"};
            bool optionsKey = false;
            for (const char* key : OptionsKeys)
                optionsKey |= entry.first == key;
            // rfind with position 0 tests for a prefix. A VS_TUTORIAL key is read by key only if
            // it also contains "_L", so plain VS_TUTORIAL stays slotted and is BOOK's first key.
            bool byKey = optionsKey || entry.first.rfind("VS_TYPE_", 0) == 0 ||
                         (entry.first.rfind("VS_TUTORIAL", 0) == 0 &&
                          entry.first.find("_L") != std::string::npos);
            if (!byKey)
                slotted.push_back(entry);
        }
        ASSERT_EQ(slotted.size(), n.count);
        // Checking the first key guards against a section boundary that is off by one.
        EXPECT_EQ(slotted[0].first, n.firstKey);
        i32 slot = n.firstSlot;
        for (const auto& [key, value] : slotted) {
            // VESPARO's sixth slotted text would reach 158, so it moves to 160.
            if (slot == 158)
                slot = 160;
            EXPECT_EQ(Text(slot), value) << key << " in slot " << slot;
            ++slot;
        }
    }
    // Entry 5 of VESPARO is the text the skip moves from 158 to 160, as long as no entry before it
    // is read by key.
    EXPECT_EQ(SectionOf(document, "VESPARO").entries[5].first, "VS_REPUT0");
}

TEST_F(LangTest, MissingFileGivesDefaultEverywhereWithoutABox)
{
    StartShell();
    SetLanguage("FRENCH");
    Lang_Load();
    // The code is the first three letters of the name. A missing file is no error: there is no box
    // and every slot is DEFAULT.
    EXPECT_STREQ(LanguageCode, "FRE");
    EXPECT_EQ(std::string(LanguageFilePath), root + "/DATA\\CRK\\L_FRENCH.CRK");
    for (i32 slot = 0; slot < TEXT_SLOT_COUNT; ++slot) {
        if (NeverFilled(slot))
            continue;
        EXPECT_EQ(Text(slot), "DEFAULT") << slot;
    }
    EXPECT_EQ(TooltipLinkCount, 0);
    EXPECT_EQ(SysWin_BoxCount(), 0);
}

TEST_F(LangTest, FallbacksKeysAndLinks)
{
    StartShell();
    SetLanguage("ZZ");
    // Tip seven appears under both "7" and "007". The links include an out-of-range number, a
    // negative number and a key with a folder prefix.
    WriteLanguageFile("ZZ",
                      "[BOOK]\r\nVS_PBONSAVE=Saving failed\r\n"
                      "[IB]\r\n7=seven\r\n007=Tip seven\r\n012=Price of the goods\r\n"
                      "[VIGN_IB]\r\nW2PRICE.TGA=12\r\nW2SAROLL.TGA=3\r\n"
                      "W1CANOND.TGA=98\r\nW1CANONL.TGA=-1\r\nBOARD\\W1CANONN.TGA=4\r\n");
    Lang_Load();
    // A name shorter than three letters gives the whole name as the code.
    EXPECT_STREQ(LanguageCode, "ZZ");   // a short name gives a short code
    EXPECT_EQ(Text(VS_PBSLOTSNB), "Saving failed");
    EXPECT_EQ(Text(VS_IB_FIRST + 7), "Tip seven");   // the key "7" does not count
    EXPECT_EQ(Lang_GetTooltipOfPicture("W2PRICE.TGA"), 12);
    // Slot 182 is VS_IB_FIRST + 12, since the tips start at slot 170.
    EXPECT_EQ(Text(182), "Price of the goods");
    // The picture lookup is case-sensitive.
    EXPECT_EQ(Lang_GetTooltipOfPicture("w2price.tga"), -1);
    EXPECT_EQ(Lang_GetTooltipOfPicture("W2SAROLL.TGA"), 3);
    EXPECT_EQ(Lang_GetTooltipOfPicture("W1CANOND.TGA"), -1);   // out of range
    EXPECT_EQ(Lang_GetTooltipOfPicture("W1CANONL.TGA"), -1);
    // A key with a folder prefix is not found under its bare file name.
    EXPECT_EQ(Lang_GetTooltipOfPicture("W1CANONN.TGA"), -1);   // linked by name only
    EXPECT_EQ(TooltipLinkCount, 3);                            // W2SAROLL is listed twice
    EXPECT_EQ(Text(VS_ALLURE), "DEFAULT");
    EXPECT_EQ(SysWin_BoxCount(), 0);
}

TEST_F(LangTest, LinksBeyondNinetyEightAreDropped)
{
    StartShell();
    SetLanguage("ALL");
    std::string links = "[VIGN_IB]\r\n";
    // Every known picture gets a link to tip 5, which asks for as many links as the table can
    // hold.
    for (const char* picture : TooltipPictures)
        links += std::string(picture + 6) + "=5\r\n";   // without "BOARD\"
    WriteLanguageFile("ALL", links);
    Lang_Load();
    EXPECT_EQ(TooltipLinkCount, TOOLTIP_COUNT);
    EXPECT_EQ(Lang_GetTooltipOfPicture("BACKW1.TGA"), 5);
    // This picture's link falls past the table's room and is dropped, so the lookup gives -1.
    EXPECT_EQ(Lang_GetTooltipOfPicture("W5VILLHD.TGA"), -1);
}

TEST_F(LangTest, OnlyPlainLanguageNamesSteerPaths)
{
    StartShell();
    // The names hold path separators, a drive colon, a dot, nothing, or a space. Each falls back
    // to ENGLISH with exactly one box.
    const char* const rejected[] = {"..\\..\\X", "A/B", "C:", "EN.G", "", "EN GLISH"};
    for (const char* name : rejected) {
        SCOPED_TRACE(name);
        // Boxes are cleared first, so each name's box is counted alone.
        SysWin_ClearBoxes();
        SetLanguage(name);
        Lang_Load();
        EXPECT_STREQ(LanguageCode, "ENG");
        EXPECT_EQ(std::string(LanguageFilePath), root + "/DATA\\CRK\\L_ENGLISH.CRK");
        std::vector<std::string> boxes = TestKit_Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("ERROR N\xB0" "10000004"), std::string::npos) << boxes[0];
    }
    SysWin_ClearBoxes();
    // Letters, a digit, a dash and an underscore are accepted, and the code is the first three
    // characters, "pt-".
    SetLanguage("pt-BR_2");
    Lang_Load();
    EXPECT_STREQ(LanguageCode, "pt-");
    EXPECT_EQ(SysWin_BoxCount(), 0);
}

// The kinds string lists the directive letters the text must have, in order. A match fills them
// all and returns 1. Otherwise filling stops at the first directive that is unexpected or extra,
// and the rest is copied unchanged with 0 returned; "%%" still gives "%".
TEST(LangFillText, OnlyTheExpectedBlanksInTheirOrderAreFilled)
{
    const char* two[2] = {"PORTO", "Spanish"};
    struct Case {
        const char* text;
        const char* kinds;
        const char* filled;
        i32 matched;
    };
    const Case cases[] = {
        {"%s has been taken by the %s", "ss", "PORTO has been taken by the Spanish", 1},
        {"Plundered: %s gold (100%%)", "s", "Plundered: PORTO gold (100%)", 1},
        {"%s %n %x %s", "ss", "PORTO %n %x %s", 0},           // no other directive acts, nor any after it
        {"%s %s %s", "ss", "PORTO Spanish %s", 0},            // none past the values
        {"%i then %s", "si", "%i then %s", 0},                // nor one of the wrong kind
        {"No blank", "s", "No blank", 0},
    };
    for (const Case& c : cases) {
        char out[64];
        EXPECT_EQ(Lang_FillText(out, sizeof out, c.text, c.kinds, two), c.matched) << c.text;
        EXPECT_STREQ(out, c.filled) << c.text;
    }
    char small[6];
    // Six bytes hold "PORTO" and its terminator, so the rest of the text is cut.
    Lang_FillText(small, sizeof small, "%s and more", "s", two);
    EXPECT_STREQ(small, "PORTO");
}
