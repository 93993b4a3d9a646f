// The boarding battle's pictures of the data set: the ships' decks, the
// town and the lair, the animated water, the plank, the men of every kind
// and nation, the decor, the ropes and the smoke, with their palettes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/palwriter.h"
#include "tools/tgawriter.h"

enum : int {
    BATTLEPICS_NATIONS = 7,
    BATTLEPICS_KINDS = 8,
    BATTLEPICS_GROUPS = 12,
    BATTLEPICS_SLOTS = 12,
    BATTLEPICS_FIGURE_W = 20,
    BATTLEPICS_FIGURE_H = 40,
    BATTLEPICS_CLOTH_FIRST = 3,   // palette entries 3-6 hold a nation's cloth
    BATTLEPICS_CLOTH_LAST = 6,
    BATTLEPICS_COAT = 13,         // the upper garment, lit and shaded sides
    BATTLEPICS_COAT_SHADE = 14,
    BATTLEPICS_HAT = 15,
    BATTLEPICS_SPECIAL_GROUP = 11,   // the special pirate leader's figure
    BATTLEPICS_SMOKE_SIZE = 80,   // the puffs' frames, square
    BATTLEPICS_SMOKE_CORE = 9,    // the radius of a puff's solid disc
};

// The slots' file names and their directions x frames.
extern const char* const BattlePics_SlotFiles[BATTLEPICS_SLOTS];
extern const int BattlePics_SlotDirections[BATTLEPICS_SLOTS];
extern const int BattlePics_SlotFrames[BATTLEPICS_SLOTS];

// Kinds 0, 1 and 4 lead a side: their groups (group k for kind k) wear a
// hat and a coat.
bool BattlePics_IsLeaderKind(int kind);
// The file of a group's slot: the special figure's with a "B" in front, the
// leaders' with a "C", the others' plain.
std::string BattlePics_GroupFile(int group, int slot);
// The cloth of nation index n, in shades 0 (lightest) to 3.
uint16_t BattlePics_Cloth(int nation, int shade);
// Persos.555's block 8n + k: nation n's cloth, kind k's trim.
Palette555 BattlePics_PersoPalette(int nation, int kind);
// The smoke's colours, shades 0 to 2 (Fumee.555 entries 1 to 3).
uint16_t BattlePics_Smoke(int shade);
// The deck wood of a ship picture (category 1-3).
uint16_t BattlePics_DeckWood(int category);
// A ship's picture: 1920 x 540, the hull over the deck cells, sea round it.
TgaPicture BattlePics_Ship(int category);
TgaPicture BattlePics_Water();

bool BattlePics_Generate(const std::string& root);
