// The office book's files of the data set: the mission briefings, the
// picture and extract lists, the book pictures, the logbook, the desk
// sketches and the drop capitals.
#pragma once

#include <string>
#include <vector>

#include "tools/bookwriter.h"

// Briefings are written for missions 1 to this, every mission colour.
enum { BOOK_SET_MISSIONS = 40 };
// The briefing text of a mission for a nation code: five pages for mission
// 1 of BLU and RED, one page otherwise.
std::string BookSet_Briefing(const std::string& nationCode, int mission = 1);
std::string BookSet_Logbook();
// A nation's name as the language file gives it ("France" for "BLU").
std::string BookSet_NationName(const std::string& code);
// The harbour sketch, 200 x 96, drawn in ten greys.
std::vector<uint16_t> BookSet_Sketch();
bool BookSet_Generate(const std::string& root);
