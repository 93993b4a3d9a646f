/*
 * Reads the custom missions from a profile file, puts their names on a menu page, and on a click
 * stores the chosen mission number and opens the nation menu. Each entry holds a name and, per
 * nation key, either that nation's number or 0. Custom_NationOptions turns a mission number into
 * the list in OfferedNations and OfferedCount. Campaign numbers get a prefix of the campaign
 * order, 21 to 24 get two fixed nations, and custom numbers get their entry's nonzero nations.
 */
#include "interface/custom.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "campaign/mission.h"
#include "engine/config.h"
#include "interface/menu.h"
#include "interface/nationmenu.h"
#include "interface/office.h"
#include "interface/training.h"
#include "platform/sysprofile.h"
#include "sound/sndevent.h"

CustomMissionEntry CustomMissions[CUSTOM_ENTRY_COUNT] = {};
u8 OfferedNations[NATION_OFFER_MAX] = {};
i32 OfferedCount = 0;

static MenuPage CustomPage = {};

enum : i32 { CUSTOM_DESK = 1, CAMPAIGN_NATION_MAX = 4 };

// Key names of the nations 1 .. 5 in an entry.
static const char* const NationKeys[NATION_OFFER_MAX] = {"RED", "BLUE", "GREEN", "YELLOW",
                                                         "ORANGE"};
// The campaign's nations in the order it offers them.
static const u8 CampaignNations[CAMPAIGN_NATION_MAX] = {2, 1, 4, 5};

void Custom_ReadEntries()
{
    const char* file = ConfigPaths.customMissions ? ConfigPaths.customMissions : "";
    for (i32 i = 0; i < CUSTOM_ENTRY_COUNT; ++i) {
        char section[8];
        // Sections run "MIS31" to "MIS35" for i = 0 .. 4, which fits the eight-byte buffer.
        std::snprintf(section, sizeof section, "MIS3%d", i + 1);
        CustomMissionEntry& entry = CustomMissions[i];
        SysProfile_GetString(section, "NOM", "NONAME", entry.name, sizeof entry.name, file);
        // The slot keeps the key's position, so a set BLUE key (n = 1) stores 2 and an unset key
        // stores 0.
        for (i32 n = 0; n < NATION_OFFER_MAX; ++n)
            entry.nations[n] =
                SysProfile_GetInt(section, NationKeys[n], 0, file) != 0 ? static_cast<u8>(n + 1) : 0;
    }
}

static void OfferEntry(const CustomMissionEntry& entry)
{
    // Compacts the nonzero nations to the front: {0, 2, 0, 4, 0} gives OfferedNations {2, 4} and
    // OfferedCount 2.
    OfferedCount = 0;
    for (u8 nation : entry.nations)
        if (nation)
            OfferedNations[OfferedCount++] = nation;
}

void Custom_NationOptions(i32 mission)
{
    if (mission >= -1 && mission <= 20) {
        // NationNumber is clamped to 1 .. 4, so 3 offers nations 2, 1 and 4 in campaign order.
        i32 count = NationNumber < 1 ? 1 : NationNumber > CAMPAIGN_NATION_MAX ? CAMPAIGN_NATION_MAX
                                                                              : NationNumber;
        OfferedCount = count;
        std::memcpy(OfferedNations, CampaignNations, static_cast<size_t>(count));
    } else if (mission >= 21 && mission <= 24) {
        OfferedNations[0] = 2;
        OfferedNations[1] = 1;
        OfferedCount = 2;
    } else if (mission >= 31 && mission <= 35) {
        // Missions 31 to 35 map to entries 0 to 4, matching the 31 + item that Custom_Click
        // stores.
        OfferEntry(CustomMissions[mission - 31]);
    } else if (mission >= 40) {
        // Numbers from 40 up wrap over the entries, so 42 uses entry 2; numbers in no range leave
        // the previous offer as it was.
        OfferEntry(CustomMissions[mission % 5]);
    }
}

void Custom_Load()
{
    Custom_ReadEntries();
    // The entries are read before the page opens so the labels hold the current names.
    Custom_Open();
}

void Custom_Open()
{
    Menu_BeginPage(&CustomPage);
    Office_OpenBook(CUSTOM_DESK);
    // The labels point into the names held in CustomMissions.
    const char* labels[CUSTOM_ENTRY_COUNT];
    for (i32 k = 0; k < CUSTOM_ENTRY_COUNT; ++k)
        labels[k] = CustomMissions[k].name;
    Menu_AddItems(&CustomPage, labels, CUSTOM_ENTRY_COUNT, 15, 55, 55);
    Office_CreateReturnButton();
    CustomPage.hasReturn = 1;
    Menu_ShowPage(&CustomPage, Custom_Handler, 0);
}

void Custom_Handler()
{
    Menu_RunPage(Custom_Click, Custom_Hover, Training_Back);
}

void Custom_Hover()
{
    Menu_Hover(&CustomPage);
}

void Custom_Click()
{
    if (Office_ReturnButtonClicked())
        return;
    i32 item = Menu_ItemAt(&CustomPage);
    if (item < 0)
        return;
    // An entry that offers no nation cannot be played.
    const u8* nations = CustomMissions[item].nations;
    if (std::all_of(nations, nations + NATION_OFFER_MAX, [](u8 n) { return n == 0; }))
        return;
    SndEvent_PlayMenuChoiceNow();
    CurrentMission = 31 + item;
    Menu_ClosePage(&CustomPage);
    NationMenu_Open(1);
}
