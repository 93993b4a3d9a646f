// The language file "DATA\CRK\L_ENGLISH.CRK" (every text, the tool-tip
// texts and the picture links) and the three game-play tuning files.
#pragma once

#include <string>

#include "tools/iniwriter.h"

// Links the language file makes at most, as the game keeps them.
enum { TEXTSET_MAX_LINKS = 98 };

IniDocument TextSet_Language();
// The links the game makes from the language file, over its list of
// pictures in order (a picture it lists twice costs two).
int TextSet_TooltipLinksMade();
// The game-play file of a difficulty: 0 easy, 1 middle, 2 hard.
IniDocument TextSet_Gameplay(int level);
// The nations' and relations' sections of the game-play file of a level 0 to 2.
IniDocument TextSet_NationSections(int level);
// [CANBALLS] of the game-play file of a level 0 to 2.
IniSection TextSet_CanballsSection(int level);
bool TextSet_Generate(const std::string& root);
