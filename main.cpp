// Host entry: the platform runs the game's own entry.
#include "game/app.h"
#include "platform/sysrun.h"

int main(int argc, char** argv)
{
    App_InstallCallUps();
    SysRun_SetStopHandler(App_OnStopRequest);
    SysRun_SetLookHandler(App_WriteStateDump);
    // A program folder without its data folder holds no game to run.
    SysRun_SetRootMustHold("DATA");
    return SysRun_Main(argc, argv, WinMain);
}
