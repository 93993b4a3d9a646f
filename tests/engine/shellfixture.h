// Brings the program shell up in-process on the headless platform: the
// defaults, the configuration and the window with its display.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/app.h"
#include "engine/config.h"
#include "engine/input.h"
#include "engine/state.h"
#include "tests/support/testkit.h"

class ShellTest : public testing::Test {
protected:
    void StartShell(const std::string& script = "", int pixelFormat = 555)
    {
        root = TestKit_FreshDir(testing::UnitTest::GetInstance()->current_test_info()->name());
        TestKit_StartHeadless(root, script, pixelFormat);
        App_SetDefaults();
        Config_Init();
        ASSERT_EQ(App_CreateWindow(1, 1), 1);
        State_Start(STATE_EMPTY);   // clears a quit left by an earlier test
        Input_EmptyQueue(&MouseQueue);
        Input_EmptyQueue(&KeyQueue);
    }

    // Pumps messages until the virtual clock has passed ms.
    void PumpFor(u32 ms);

    void TearDown() override
    {
        if (MainWindow)
            App_CloseWindow();
        Config_Free();
        SysRun_StopHeadless();
    }

    std::string root;
};
