#include <gtest/gtest.h>

#include "game/app.h"
#include "tests/support/testkit.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    TestKit_InstallOutputSweeper();
    // The engine's calls up into the subsystems, as the program's entry fills them.
    App_InstallCallUps();
    return RUN_ALL_TESTS();
}
