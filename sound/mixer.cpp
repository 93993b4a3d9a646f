/*
 * Finds seven mixer lines by component type when opened, saves their volumes and writes the saved
 * volumes back on close. Setting and reading work only while the mixer is open and only on lines
 * that were found.
 */
#include "sound/mixer.h"

#include "platform/syssound.h"
#include "platform/syswin.h"

// Component type, device line (-1 until found) and saved volume.
MixerLine MixerLines[MIXER_LINE_COUNT] = {
    {4, -1, 0}, {0x1008, -1, 0}, {0x1004, -1, 0}, {0x1005, -1, 0},
    {0x1002, -1, 0}, {0x1003, -1, 0}, {0x1007, -1, 0},
};
static i32 MixerOpened = 0;

void Mixer_Open()
{
    if (MixerOpened)
        return;
    // On failure a warning box is shown and the mixer stays closed, so every line call does
    // nothing and reads give 0.
    if (SysMixer_Open() != 0) {
        SysWin_MessageBox(0, "Can't open mixer.", "Error", SYS_MB_OK | SYS_MB_ICONWARNING);
        return;
    }
    MixerOpened = 1;
    for (MixerLine& line : MixerLines) {
        // Reset first so a line not found stays -1 and is skipped.
        line.line = -1;
        SysMixer_FindLine(line.componentType, &line.line);
    }
    // Taken right after lookup, so Mixer_Close restores the levels found at open.
    Mixer_SaveVolumes();
}

void Mixer_Close()
{
    if (!MixerOpened)
        return;
    Mixer_RestoreVolumes();
    SysMixer_Close();
    MixerOpened = 0;
}

int Mixer_IsOpen()
{
    return MixerOpened;
}

static i32 DeviceLine(i32 line)
{
    // -1 for an unopened mixer, an index outside 0-6 or a line not found.
    if (!MixerOpened || line < 0 || line >= MIXER_LINE_COUNT)
        return -1;
    return MixerLines[line].line;
}

void Mixer_SetLineVolume(i32 line, i32 value)
{
    i32 device = DeviceLine(line);
    if (device >= 0)
        SysMixer_SetValue(device, static_cast<u32>(value < 0 ? 0 : value));
}

i32 Mixer_GetLineVolume(i32 line)
{
    i32 device = DeviceLine(line);
    u32 value = 0;
    // An unreadable line reads as 0, which is then saved for it.
    if (device < 0 || SysMixer_GetValue(device, &value) != 0)
        return 0;
    return static_cast<i32>(value);
}

void Mixer_SaveVolumes()
{
    for (i32 i = 0; i < MIXER_LINE_COUNT; ++i)
        MixerLines[i].keptVolume = static_cast<u32>(Mixer_GetLineVolume(i));
}

void Mixer_RestoreVolumes()
{
    for (i32 i = 0; i < MIXER_LINE_COUNT; ++i)
        Mixer_SetLineVolume(i, static_cast<i32>(MixerLines[i].keptVolume));
}
