/*
 * Produces ABO.CRK as one INI document. It holds the ratio header, a TABLO1 loss table, the
 * surrender thresholds and then the tactical battle's sections. TABLO1 has twenty rows, each with
 * one "stronger/weaker" pair per ratio column. BoardingSet_Loss derives every pair from three
 * per-column tables, and Pairs formats a row. AddBattleSections appends the groups, kinds,
 * per-nation looks, ship and town caps, and the terrains keyed by both opponents.
 */
#include "tools/boardingset.h"

#include <cstdio>

#include "tools/battlepics.h"

namespace {

// By column (crew ratio 1, 2, 3, 4, 6, 8 to 1): the rows in which the weaker
// side loses one man, and two; the rows in which the stronger loses one.
// Forty men against twenty fight some twenty to forty rounds.
const int WeakerLosesOne[BOARDINGSET_RATIOS] = {3, 2, 3, 4, 4, 5};
const int WeakerLosesTwo[BOARDINGSET_RATIOS] = {0, 0, 1, 1, 1, 1};
const int StrongerLosesOne[BOARDINGSET_RATIOS] = {2, 1, 1, 1, 0, 0};
// StrongerLosesOne counts rows from here. Column 0's stronger side loses a man in rows 10 and 11,
// and columns 4 and 5 never lose one.
const int StrongerFirstRow = 10;

std::string Pairs(int row)
{
    std::string text;
    for (int c = 0; c < BOARDINGSET_RATIOS; ++c) {
        if (c)
            text += ' ';
        // Row 0 yields "0/1" in every column, and row 10 yields "1/0 1/0 1/0 1/0 0/0 0/0".
        text += std::to_string(BoardingSet_Loss(row, c, 0)) + "/" + std::to_string(BoardingSet_Loss(row, c, 1));
    }
    return text;
}

// The tactical battle's sections: the groups' animations, the men's kinds
// and looks, the ships' and towns' caps and pictures, and the terrains.
void AddBattleSections(IniDocument& doc)
{
    auto n = [](int value) { return std::to_string(value); };
    doc.push_back({"ABO_DB", {{"NB_FRAMES_BEFORE_CLOSE", "150"}}});
    // A further group joins the attack only once the attacking one is gone.
    doc.push_back({"ABOSIA", {{"ATTACK_LOSS_RATIO", "100"}}});
    doc.push_back({"GLOBAL", {{"NB_GROUPS", n(BATTLEPICS_GROUPS)}}});
    static const char* const SlotKeys[BATTLEPICS_SLOTS] = {
        "ATTENTE1", "ATTENTE2", "MARCHE", "GARDE", "COUP_EPEE1", "COUP_EPEE2",
        "EN_JOUE", "TIR", "RECHARGE", "ELAN", "SAUT", "ATTERRISSAGE"};
    for (int g = 0; g < BATTLEPICS_GROUPS; ++g) {
        IniSection group = {"GROUP" + n(g), {}};
        // The town soldiers (group 5) do not swing on ropes.
        int slots = g == 5 ? 9 : BATTLEPICS_SLOTS;
        for (int slot = 0; slot < slots; ++slot)
            group.entries.push_back({SlotKeys[slot], BattlePics_GroupFile(g, slot)});
        doc.push_back(group);
    }
    static const char* const Kinds[BATTLEPICS_KINDS] = {
        "VESPAROE", "CAPITAINE", "LIEUTENANT VESPAROE", "MATELOT",
        "GOUVERNEUR", "SOLDAT", "LIEUTENANT VILLE", "BRISQUARD"};
    static const int Life[BATTLEPICS_KINDS] = {30, 24, 20, 12, 24, 14, 18, 16};
    static const int Shots[BATTLEPICS_KINDS] = {2, 2, 1, 0, 2, 1, 1, 1};
    // Kinds 3 and 5 deal 3 with the first weapon and the others deal 4. Apart from life and shots,
    // every other value is the same for all kinds.
    for (int k = 0; k < BATTLEPICS_KINDS; ++k)
        doc.push_back({Kinds[k], {{"PDV", n(Life[k])}, {"DETECT", "6"}, {"PORTEE", "5"}, {"APPORT", "1"},
                                  {"TOUCHER1PORTEE1", "50"}, {"DEGAT1ARME1", k == 3 || k == 5 ? "3" : "4"},
                                  {"NB", n(Shots[k])}, {"RECHARGE", "20"}, {"PORTEE1ARME2", "4"},
                                  {"DEGAT1ARME2", "5"}, {"GUARD_RAY", "2"}}});
    doc.push_back({"REGEN", {{"NB_FRAMES", "30"}, {"REGEN_HP", "1"}}});
    // NUM_PALETTE 8 * nation + k selects that pair's Persos.555 block, so PERSO_36 (kind 3, nation
    // 6) uses block 51.
    for (int k = 0; k < BATTLEPICS_KINDS; ++k)
        for (int nation = 0; nation < BATTLEPICS_NATIONS; ++nation)
            doc.push_back({"PERSO_" + n(k) + n(nation),
                           {{"GROUP", n(k)}, {"PALETTE", "Persos.555"},
                            {"NUM_PALETTE", n(BATTLEPICS_KINDS * nation + k)}}});
    // MAX_MEN grows with the category: 20, 30 and 40.
    for (int category = 1; category <= 3; ++category)
        doc.push_back({"CAT" + n(category), {{"MAX_MEN", n(10 + 10 * category)}, {"Y_HAUT", "40"},
                                             {"Y_BAS", "620"}, {"SPRITE", "SHIP" + n(category) + ".TGA"}}});
    doc.push_back({"VILLE", {{"MAX_MEN", "30"}, {"Y_HAUT", "40"}, {"SPRITE", "TOWN.TGA"}}});
    doc.push_back({"REPAIRE PIRATE", {{"MAX_MEN", "30"}, {"Y_HAUT", "40"}, {"SPRITE", "LAIR.TGA"}}});
    // One gangplank, at the bridge's middle.
    auto terrain = [&](const std::string& section, const std::string& name) {
        doc.push_back({section, {{"MAP", name + ".HEX"}, {"ZONES", name + ".ZON"}, {"WAY", name + ".WAY"},
                                 {"BOARDX1", n(BOARDINGSET_PLANK_X)}, {"BOARDY1", n(BOARDINGSET_PLANK_Y)}}});
    };
    // Every pairing of ship categories fights on DECKS (B1B1 to B3B3). The town and the lair
    // against each category use QUAY.
    for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 3; ++b)
            terrain("B" + n(a) + "B" + n(b), "DECKS");
    for (int a = 1; a <= 3; ++a) {
        terrain("V1B" + n(a), "QUAY");
        terrain("P1B" + n(a), "QUAY");
    }
}

} // namespace

int BoardingSet_Loss(int row, int column, int side)
{
    if (row < 0 || row >= BOARDINGSET_ROWS || column < 0 || column >= BOARDINGSET_RATIOS)
        return 0;
    // Any side other than 0 counts as the weaker.
    if (side == 0)
        return row >= StrongerFirstRow && row < StrongerFirstRow + StrongerLosesOne[column] ? 1 : 0;
    // The two-man rows are checked first. Column 2's weaker side loses one man in rows 0 to 2, two
    // in row 19, and none in between.
    if (row >= BOARDINGSET_ROWS - WeakerLosesTwo[column])
        return 2;
    return row < WeakerLosesOne[column] ? 1 : 0;
}

IniDocument BoardingSet_AboDocument()
{
    IniDocument document = {
        {"VALEUR", {{"NULL", "1/1 2/1 3/1 4/1 6/1 8/1"}}},
        {"TABLO1", {}},
        {"TABLO2", {{"MATELOT", "4.0"}, {"OFFICIER", "6.0"}, {"CAPITAINE", "8.0"}, {"VESPAROE", "10.0"}}},
    };
    for (int row = 0; row < BOARDINGSET_ROWS; ++row) {
        char key[8];
        std::snprintf(key, sizeof key, "%02d", row + 1);
        // document[1] is TABLO1 only because of the initializer's order above. The keys run from
        // "01" to "20".
        document[1].entries.push_back({key, Pairs(row)});
    }
    AddBattleSections(document);
    return document;
}

bool BoardingSet_Generate(const std::string& root)
{
    return IniWriter_Write(root, "DATA\\CRK\\ABO.CRK", BoardingSet_AboDocument());
}
