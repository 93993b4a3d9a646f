#include "sound/mcivideo.h"

#include "engine/app.h"
#include "engine/path.h"
#include "platform/sysmedia.h"

// After the one report of an install path too long for the game's paths,
// the videos it cannot reach are not reported one by one.
void MCIVideoError(u32 code, const char* caption)
{
    if (code == 0 || InstallPathTooLong)
        return;
    char text[101];
    if (!SysMci_ErrorText(code, text, sizeof text))
        SysWin_MessageBox(MainWindow, "N 'arrive pas a prendre la chaine d'erreur", caption, SYS_MB_OK);
    else
        SysWin_MessageBox(MainWindow, text, caption, SYS_MB_OK);
}

int MCIVideoOpen(const char* path)
{
    u32 code = SysVideo_Open(path);
    if (code != 0) {
        MCIVideoError(code, "MCIVideoOpen :Open");
        return 0;
    }
    MCIVideoError(SysVideo_SetTimeFormatFrames(), "MCIVideoOpen :Set");
    SysVideo_BreakOn(27);
    return 1;
}

void MCIVideoClose()
{
    MCIVideoError(SysVideo_Close(), "MCIVideoClose :Close");
}

void MCIVideoSetHwndDest(SysWindow window)
{
    MCIVideoError(SysVideo_SetWindow(window), "MCIVideoSetHwndDest :window");
}

void MCIVideoSetOutPutRect(i32 x1, i32 y1, i32 x2, i32 y2)
{
    MCIVideoError(SysVideo_Put(x1, y1, x2, y2), "MCIVideoSetOutPutRect :put");
}

void MCIVideoPutOffSound()
{
    MCIVideoError(SysVideo_SetAudio(0), "MCIVideoPutOffSound:Set ");
}

void MCIVideoPutOnSound()
{
    MCIVideoError(SysVideo_SetAudio(1), "MCIVideoPutOnSound:Set ");
}

void MCIVideoSetSens(i32 forward)
{
    MCIVideoError(SysVideo_Seek(forward ? 0 : 1), "MCIVideoSetSens :Seek");
}

void MCIVideoPlay(i32 forward)
{
    if (forward)
        MCIVideoPutOnSound();
    else
        MCIVideoPutOffSound();
    MCIVideoError(SysVideo_Play(forward ? 0 : 1), "MCIVideoPlay :play ");
}

// The window covers the whole screen from its top-left corner, so screen
// and client coordinates agree.
void MCIVideoRectToClient(SysWindow, i32*, i32*, i32*, i32*) {}

void MCIVideoPlayFile(const char* path, i32 x1, i32 y1, i32 x2, i32 y2, SysWindow window, i32 forward)
{
    if (!MCIVideoOpen(path))
        return;
    MCIVideoSetSens(forward);
    MCIVideoRectToClient(window, &x1, &y1, &x2, &y2);
    MCIVideoSetOutPutRect(x1, y1, x2, y2);
    MCIVideoSetHwndDest(window);
    MCIVideoPlay(forward);
    MCIVideoClose();
}

