// The whole program started on a copy of the generated data set, with the
// office as the current state (its main menu open), panels not sliding.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app.h"
#include "engine/file.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/state.h"
#include "game/app.h"
#include "interface/office.h"
#include "platform/sysclock.h"
#include "platform/sysrun.h"
#include "tests/support/testkit.h"

class OfficeProgram : public testing::Test {
protected:
    // Each test its own copy: ctest runs the tests of a suite side by side.
    void SetUp() override
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        Root() = TestKit_FreshDir(std::string(test->test_suite_name()) + "_" + test->name());
        std::filesystem::copy(ZZ_GAME_DIR, Root(), std::filesystem::copy_options::recursive);
        TestKit_StartHeadless(Root());
        App_SetDefaults();
        PanelSliding = 0;
        ASSERT_EQ(App_Init(1, 1), 1);
        GameRunning = 0;
        MissionResult = 0;
        State_Start(STATE_OFFICE);
    }
    void TearDown() override
    {
        State_LeaveCurrent();
        App_Shutdown();
        SysRun_StopHeadless();
        GameRunning = 0;
        MissionResult = 0;
    }
    static std::string& Root()
    {
        static std::string root;
        return root;
    }
    // Script lines whose times count from now.
    static void ScriptFromNow(u32 ms, const std::string& line)
    {
        SysRun_AddScript((std::to_string(SysClock_Now() + ms) + " " + line).c_str());
    }
    static u16 PanelPixel(i32 x, i32 y) { return OfficePanel[y * OfficePanelWidth + x]; }
    static void ClearPanel()
    {
        for (i32 i = 0; i < OfficePanelWidth * OfficePanelHeight; ++i)
            OfficePanel[i] = 0;
    }
    // Pixels of one colour in the panel rectangle [x0, x1) x [y0, y1).
    static int CountColour(i32 x0, i32 y0, i32 x1, i32 y1, u16 colour)
    {
        int count = 0;
        for (i32 y = y0; y < y1; ++y)
            for (i32 x = x0; x < x1; ++x)
                count += PanelPixel(x, y) == colour;
        return count;
    }
    // 1 when the panel holds the whole data picture at (x, y).
    static bool PanelShowsPicture(const char* name, i32 x, i32 y)
    {
        i32 w = 0, h = 0, depth = 0;
        u16* pixels = File_LoadPictureWithDepth(Path_InData(name), &w, &h, &depth);
        if (!pixels)
            return false;
        if (x < 0 || y < 0 || x + w > OfficePanelWidth || y + h > OfficePanelHeight) {
            OurMem_Free(&pixels, ERR_MEM_FREE);
            return false;
        }
        int wrong = 0;
        for (i32 row = 0; row < h; ++row)
            for (i32 col = 0; col < w; ++col)
                wrong += PanelPixel(x + col, y + row) != pixels[row * w + col];
        OurMem_Free(&pixels, ERR_MEM_FREE);
        return w > 0 && wrong == 0;
    }
};

#include "engine/input.h"
#include "engine/motif.h"

// Input as the window procedure leaves it, then office frames.
inline void MouseAt(i32 x, i32 y, u32 code)
{
    InputState.cursorX = x;
    InputState.cursorY = y;
    Input_QueuePut(&MouseQueue, code);
    // Codes a page put before it (its opening's move) go first.
    for (int frame = 0; frame < 4 && MouseQueue.read != MouseQueue.write; ++frame)
        Office_Run();
}
inline void PressKey(u32 key)
{
    Input_QueuePut(&KeyQueue, key);
    Office_Run();
}
// 1 when the screen shows every pixel of a motif but its key colour at (x, y).
inline bool ScreenShowsMotif(i32 slot, i32 x, i32 y)
{
    const u16* pixels = Motif_GetPixels(slot);
    i32 w = Motif_GetWidth(slot), h = Motif_GetHeight(slot);
    if (!pixels || w <= 0)
        return false;
    for (i32 row = 0; row < h; ++row)
        for (i32 col = 0; col < w; ++col) {
            u16 p = pixels[row * w + col];
            if (p != MotifColourKey && TestKit_ScreenPixel(x + col, y + row) != p)
                return false;
        }
    return true;
}
