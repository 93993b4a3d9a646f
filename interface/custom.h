// The custom-missions page, its five entries and the nations a mission offers.
#pragma once

#include "platform/systypes.h"

enum : i32 { CUSTOM_ENTRY_COUNT = 5, CUSTOM_NAME_SIZE = 40, NATION_OFFER_MAX = 5 };

struct CustomMissionEntry {
    char name[CUSTOM_NAME_SIZE];
    u8 nations[NATION_OFFER_MAX];   // RED .. ORANGE: the nation's number, or 0
};

extern CustomMissionEntry CustomMissions[CUSTOM_ENTRY_COUNT];
// The nations the mission being chosen offers.
extern u8 OfferedNations[NATION_OFFER_MAX];
extern i32 OfferedCount;

// Reads the five entries of the custom-missions file.
void Custom_ReadEntries();
void Custom_NationOptions(i32 mission);
void Custom_Load();
void Custom_Open();
void Custom_Handler();
void Custom_Click();
void Custom_Hover();
