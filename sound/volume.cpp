/*
 * Loads and saves the CD, effects and voice volumes as integers in the SOUND section of the
 * settings file named by ConfigPaths.settings.
 */
#include "sound/volume.h"

#include <cstdio>

#include "engine/config.h"
#include "platform/sysprofile.h"
#include "sound/mixer.h"

i32 CdVolume = 32767;
i32 SfxVolume = 200;
i32 VoiceVolume = 200;

static const char SoundSection[] = "SOUND";

void Volume_LoadSettings()
{
    // Without a settings path an empty file name is passed; each call's third argument is also the
    // variable's initial value.
    const char* file = ConfigPaths.settings ? ConfigPaths.settings : "";
    CdVolume = SysProfile_GetInt(SoundSection, "CD_VOLUME", 32767, file);
    SfxVolume = SysProfile_GetInt(SoundSection, "SFX_VOLUME", 200, file);
    VoiceVolume = SysProfile_GetInt(SoundSection, "VOICE_VOLUME", 200, file);
}

static void WriteValue(const char* key, i32 value, const char* file)
{
    char text[16];
    // Sixteen bytes hold any i32 in decimal, the longest being 11 characters.
    std::snprintf(text, sizeof text, "%i", value);
    SysProfile_WriteString(SoundSection, key, text, file);
}

// Without a mixer the CD volume read at start-up is kept.
void Volume_SaveSettings()
{
    // Without a settings path nothing is saved, and CdVolume is not refreshed from the mixer
    // either.
    if (!ConfigPaths.settings)
        return;
    if (Mixer_IsOpen())
        CdVolume = Mixer_GetLineVolume(3);
    WriteValue("CD_VOLUME", CdVolume, ConfigPaths.settings);
    WriteValue("SFX_VOLUME", SfxVolume, ConfigPaths.settings);
    WriteValue("VOICE_VOLUME", VoiceVolume, ConfigPaths.settings);
}
