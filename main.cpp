// Host entry: the platform runs the game's own entry.
#include "game/app.h"
#include "engine/state.h"
#include "platform/sysrun.h"

int main(int argc, char** argv)
{
    App_InstallCallUps();
    SysRun_SetStopHandler(State_Quit);
    return SysRun_Main(argc, argv, WinMain);
}
