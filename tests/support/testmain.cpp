#include <gtest/gtest.h>

#include "game/app.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The engine's calls up into the subsystems, as the program's entry fills them.
    App_InstallCallUps();
    return RUN_ALL_TESTS();
}
