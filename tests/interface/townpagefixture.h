// The economy's small map with the dashboard's town pages: the player owns
// the drydock town, its boats are selected, and a page is built into the
// widget tables (the panel itself is not needed for the pages' rules).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/widget.h"
#include "interface/dash.h"
#include "interface/dashpage.h"
#include "sea/supply.h"
#include "tests/sea/economyfixture.h"

class TownPageTest : public EconomyTest {
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        LoadEconomyWorld();
        // The fixture's second owner link of the drydock town closed its
        // list on itself: the lists made again, one town each.
        for (i32& head : TownOwnerHead)
            head = -1;
        const i32 owners[3] = {OWNER, 6, PIRATE};
        for (i32 t = 0; t < 3; ++t)
            Town_LinkToOwner(t, owners[t]);
        PlayerNation = OWNER;
        entries.assign(static_cast<size_t>(TOWN_SLOTS) * DASH_TOWNS_ENTRY_SIZE, 0);
        TownsListEntries = entries.data();
        DashFrameState = {};
        DashMode = 0;
        DashPageLastStatus = nullptr;
        framesAtStart = FrameCount;
        // Frames draw into a panel of the fixture's own, never an earlier
        // test's freed one.
        savedContext = WidgetContext;
        WidgetContext.buffer = panelPixels.data();
        WidgetContext.pitch = 192;
    }

    void TearDown() override
    {
        ClosePage();
        WidgetContext = savedContext;
        TownsListEntries = nullptr;
        EconomyTest::TearDown();
    }

    void Select(std::vector<i32> slots)
    {
        SelectionList = {};
        for (i32 s : slots)
            SelectionList.boats[SelectionList.count++] = &BoatTable[s];
    }

    // The page built as Dash_BuildMode would, after the page `previous`.
    void Open(i32 mode, void (*build)(), i32 previous = 1)
    {
        ClosePage();
        DashFrameState.previousMode = previous;
        Widget_OpenFrame("", 0, 62, 191, 319, 0, 0, 0, 0);
        build();
        DashMode = mode;
    }

    void ClosePage()
    {
        while (FrameCount > framesAtStart)
            Widget_CloseTopFrame();
    }

    // A moored boat of the player at the town.
    i32 Moored(i32 town, i32 type = 1)
    {
        i32 slot = BoatAt(PlayerNation, type, town);
        BoatTable[slot].atTown = 1;
        BoatTable[slot].motionState = 0;
        return slot;
    }

    bool Refused(i32 textId) const
    {
        return DashPageLastStatus && std::strcmp(DashPageLastStatus, TextTable[textId]) == 0;
    }

    // Until the dashboard's frame is built its repeat steps stay at 1.
    static bool RepeatStepsBuilt()
    {
        DashRepeatStateRecord saved = DashRepeat;
        DashRepeat = {1, 3, 0, 0, 2};
        i32 step = Dash_RepeatStep(100);
        DashRepeat = saved;
        return step > 1;
    }

    std::vector<char> entries;
    std::vector<u16> panelPixels = std::vector<u16>(192 * 600, 0);
    UiContext savedContext = {};
    i32 framesAtStart = 0;
};
