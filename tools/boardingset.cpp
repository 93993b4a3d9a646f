#include "tools/boardingset.h"

#include <cstdio>

namespace {

// By column (crew ratio 1, 2, 3, 4, 6, 8 to 1): the rows in which the weaker
// side loses one man, and two; the rows in which the stronger loses one.
// Forty men against twenty fight some twenty to forty rounds.
const int WeakerLosesOne[BOARDINGSET_RATIOS] = {3, 2, 3, 4, 4, 5};
const int WeakerLosesTwo[BOARDINGSET_RATIOS] = {0, 0, 1, 1, 1, 1};
const int StrongerLosesOne[BOARDINGSET_RATIOS] = {2, 1, 1, 1, 0, 0};
const int StrongerFirstRow = 10;

std::string Pairs(int row)
{
    std::string text;
    for (int c = 0; c < BOARDINGSET_RATIOS; ++c) {
        if (c)
            text += ' ';
        text += std::to_string(BoardingSet_Loss(row, c, 0)) + "/" + std::to_string(BoardingSet_Loss(row, c, 1));
    }
    return text;
}

} // namespace

int BoardingSet_Loss(int row, int column, int side)
{
    if (row < 0 || row >= BOARDINGSET_ROWS || column < 0 || column >= BOARDINGSET_RATIOS)
        return 0;
    if (side == 0)
        return row >= StrongerFirstRow && row < StrongerFirstRow + StrongerLosesOne[column] ? 1 : 0;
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
        document[1].entries.push_back({key, Pairs(row)});
    }
    return document;
}

bool BoardingSet_Generate(const std::string& root)
{
    return IniWriter_Write(root, "DATA\\CRK\\ABO.CRK", BoardingSet_AboDocument());
}
