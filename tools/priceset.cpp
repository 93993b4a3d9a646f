#include "tools/priceset.h"

#include "tools/boatset.h"

// Steps close enough that a town's trade and its own use of its goods move
// its prices, not only a stock filling up once.
static const int Thresholds[PRICESET_COLUMNS] = {25, 50, 100, 150, 200, 300, -1};
// A column's price in halves of a unit's worth, from the scarcest stock.
static const int HalfWorths[PRICESET_COLUMNS] = {11, 10, 8, 7, 6, 5, 4};
// A unit's worth by goods code: men, cannons, cannonballs, the three
// merchandises and the three precious goods.
static const int Worth[10] = {0, 10, 60, 2, 8, 10, 12, 30, 40, 50};
static const char* const GoodsKeys[10] = {"QUANTITE",     "MEN",          "CANON",    "BOULETS",
                                          "MERCHANDISE",  "MERCHANDISE1", "MERCHANDISE2",
                                          "PRECIOUS",     "PRECIOUS1",    "PRECIOUS2"};
static const char* const Tables[4] = {"FR", "ESP", "UK", "NL"};

int PriceSet_Threshold(int column)
{
    return column >= 0 && column < PRICESET_COLUMNS ? Thresholds[column] : -1;
}

int PriceSet_GridPrice(int grid, bool sell, int goods, int column)
{
    if (grid < 1 || grid > PRICESET_GRIDS || goods < 1 || goods > 9 || column < 0 ||
        column >= PRICESET_COLUMNS)
        return 0;
    // The port asks a whole worth more.
    int selling = Worth[goods] * (HalfWorths[column] + (grid == 2 ? 2 : 0)) / 2;
    return sell ? selling : selling / 2;
}

int PriceSet_BoatRepairPrice(int type, int part)
{
    return part == 0 ? 10 + 5 * type : 4 + 2 * type;
}

static std::string List(int grid, bool sell, int goods)
{
    std::string list;
    for (int c = 0; c < PRICESET_COLUMNS; ++c) {
        int value = goods == 0 ? PriceSet_Threshold(c) : PriceSet_GridPrice(grid, sell, goods, c);
        list += (c ? "," : "") + std::to_string(value);
    }
    return list;
}

// Bands that add nothing: reputations 0 to 100 lie within 0 and 100.
static void AddNeutralBand(IniSection* section)
{
    section->entries.insert(section->entries.end(),
                            {{"MR", "0"}, {"PLR", "0"}, {"PR", "100"}, {"MOR", "0"}});
}

IniDocument PriceSet_Document()
{
    IniDocument document = {
        // Every 6 s a town makes and uses up a little of each goods, a
        // little more made than used: its stocks wander up and down across
        // the grids' columns instead of filling once to the cap.
        {"PRODUCTION_VILLE",
         {{"Frame", "100"},
          {"MIN_GENERAL", "-8"},
          {"MAX_GENERAL", "10"},
          {"MIN_FRET", "-10"},
          {"MAX_FRET", "12"}}},
        {"GRILLES", {{"NBGRILLES", std::to_string(PRICESET_GRIDS)}}},
    };
    for (int grid = 1; grid <= PRICESET_GRIDS; ++grid) {
        IniSection section = {"GRILLE" + std::to_string(grid), {}};
        for (int goods = 0; goods <= 9; ++goods) {
            section.entries.push_back({std::string("V_") + GoodsKeys[goods], List(grid, true, goods)});
            section.entries.push_back({std::string("A_") + GoodsKeys[goods], List(grid, false, goods)});
        }
        document.push_back(section);
    }
    IniSection repair = {"REPAR_BAT", {}};
    static const char* const RepairKinds[4] = {"CAL", "PHAR", "FOR", "GOUV"};
    for (int k = 0; k < 4; ++k)
        for (int level = 1; level <= 3; ++level)
            repair.entries.push_back(
                {RepairKinds[k] + std::to_string(level), std::to_string(6 + k - level)});
    AddNeutralBand(&repair);
    document.push_back(repair);
    // Every level costs the same everywhere: an arriving builder's upgrades
    // leave it the price of its ship.
    static const char* const UpgradeKinds[4] = {"CAL", "PHA", "FOR", "GOU"};
    for (const char* kind : UpgradeKinds)
        for (const char* table : Tables)
            document.push_back({std::string("UP_") + kind + "_" + table,
                                {{"UP1", std::to_string(PRICESET_UPGRADE_STEP)},
                                 {"UP2", std::to_string(2 * PRICESET_UPGRADE_STEP)},
                                 {"UP3", std::to_string(3 * PRICESET_UPGRADE_STEP)}}});
    IniSection modifier = {"UP_MODIF", {}};
    AddNeutralBand(&modifier);
    document.push_back(modifier);
    for (int t = 0; t < 4; ++t) {
        IniSection spy = {std::string("ES") + Tables[t],
                          {{"PES", std::to_string(400 + 50 * t)}, {"PSAB", "1000"}}};
        AddNeutralBand(&spy);
        document.push_back(spy);
    }
    document.push_back({"OCCASE",
                        {{"V_POURCENT", "50"}, {"A_POURCENT", "40"}, {"MIN_%", "10"}, {"MAX_%", "75"}}});
    IniSection boats = {"BOAT_REPAIR", {}};
    for (int type = 0; type < BOATSET_TYPES; ++type) {
        boats.entries.push_back(
            {"TN" + std::to_string(type) + "_H", std::to_string(PriceSet_BoatRepairPrice(type, 0))});
        boats.entries.push_back(
            {"TN" + std::to_string(type) + "_S", std::to_string(PriceSet_BoatRepairPrice(type, 1))});
    }
    AddNeutralBand(&boats);
    boats.entries.push_back({"UP2", std::to_string(PRICESET_DRYDOCK_DISCOUNT_1)});
    boats.entries.push_back({"UP3", std::to_string(PRICESET_DRYDOCK_DISCOUNT_2)});
    document.push_back(boats);
    return document;
}

bool PriceSet_Generate(const std::string& root)
{
    return IniWriter_Write(root, "DATA\\CRK\\PRICE.CRK", PriceSet_Document());
}
