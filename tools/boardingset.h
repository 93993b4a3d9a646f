// The boarding data of the data set: "CRK\ABO.CRK", plain, with the crew
// ratios [VALEUR], the loss rows [TABLO1] and the surrender thresholds
// [TABLO2] of the automatic fight.
#pragma once

#include <string>

#include "tools/iniwriter.h"

enum : int { BOARDINGSET_RATIOS = 6, BOARDINGSET_ROWS = 20 };
// The gangplank's world pixel: the middle of the bridge between the decks.
enum : int { BOARDINGSET_PLANK_X = 960, BOARDINGSET_PLANK_Y = 608 };

// The losses of the stronger (0) or weaker (1) side in row 0..19 and column
// 0..5: 0 to 2, mostly 0, the stronger losing less.
int BoardingSet_Loss(int row, int column, int side);
IniDocument BoardingSet_AboDocument();

bool BoardingSet_Generate(const std::string& root);
