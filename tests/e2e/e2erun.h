// Runs of the program on copies of the generated data set, and the fields
// of the lines they write.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/dumpread.h"
#include "tests/support/gamerun.h"
#include "tests/support/testkit.h"


inline std::string CopyOfGameData(const std::string& name)
{
    std::string dir = TestKit_FreshDir(name);
    std::filesystem::copy(ZZ_GAME_DIR, dir, std::filesystem::copy_options::recursive);
    return dir;
}

// Started in the data folder, so its ZIZEZEDO.INI gives the [TEST] keys; a
// fault the game reports of itself fails the test.
inline int RunInside(const std::string& dir, const std::string& arguments)
{
    return TestKit_RunGameCommand("cd " + dir + " && " + ZZ_EXE + " --headless --root " + dir + " " +
                                  arguments);
}

// A key of the copy's ZIZEZEDO.INI given another value (the key must be
// there already).
inline void SetMainSetting(const std::string& dir, const std::string& key, const std::string& value)
{
    std::string ini;
    for (const std::string& line : TestKit_ReadLines(dir + "/ZIZEZEDO.INI"))
        ini += (line.rfind(key + "=", 0) == 0 ? key + "=" + value + "\r" : line) + "\n";
    TestKit_WriteFile(dir + "/ZIZEZEDO.INI", ini);
}

// The [TEST] settings' game-over watcher switched off in a copy: only the
// objectives (or nothing) end its mission.
inline void SwitchGameOverOff(const std::string& dir) { SetMainSetting(dir, "GAMEOVER", "N"); }

// The file names in the copy's SAVINGS folder.
inline std::vector<std::string> SavesIn(const std::string& dir)
{
    std::vector<std::string> names;
    if (std::filesystem::exists(dir + "/SAVINGS"))
        for (const auto& e : std::filesystem::directory_iterator(dir + "/SAVINGS"))
            names.push_back(e.path().filename().string());
    return names;
}

inline std::vector<std::string> Fields(const std::string& line) { return DumpRead_SplitAtTabs(line); }

// A key of the named boat's section in a mission file's text ("" when the
// boat or the key is missing).
inline std::string BoatKey(const std::string& mission, const std::string& name, const std::string& key)
{
    size_t section = mission.find("NAME=" + name + "\r\n");
    size_t next = mission.find("[", section);
    size_t at = mission.find(key + "=", section);
    if (section == std::string::npos || at == std::string::npos || at > next)
        return "";
    at += key.size() + 1;
    return mission.substr(at, mission.find('\r', at) - at);
}

inline std::string WriteScript(const std::string& dir, const std::string& text)
{
    std::string path = dir + "/input.script";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return path;
}

// Every relation row of a mission file ("NATIONRED=..." and the like) at 0:
// all nations at peace, for runs that must not turn into a battle.
inline void MakePeace(const std::string& missionPath)
{
    std::string text;
    for (const std::string& line : TestKit_ReadLines(missionPath)) {
        bool relation = line.rfind("NATION", 0) == 0 && line.size() > 6 && line[6] != '=';
        text += relation ? line.substr(0, line.find('=')) + "=0,0,0,0,0,0,0,0,0,0\r" : line;
        text += "\n";
    }
    TestKit_WriteFile(missionPath, text);
}

// The player's objectives of the default mission (played by that nation)
// made one that never ends it, for runs whose boats may moor at the town
// that would win it or that outlast its time limit.
inline void KeepMissionOpen(const std::string& dir, const std::string& nation = "BLU")
{
    TestKit_WriteFile(dir + "/DATA/MISSIONS/MIS01/" + nation + "/MIS01" + nation + ".pl",
                      "[OBJ_00]\r\nPRTY=PRIMARY\r\nACTIVATION=ALWAYS_TRUE,-1,-1,-1\r\n"
                      "REALIZATION=ALWAYS_FALSE,-1,-1,-1\r\nREWARD=END_MISSION,1,0,0\r\n");
}

// A pixel of a screenshot against a 5-5-5 colour, each channel widened as
// the screenshot writer widens it.
inline bool ScreenshotPixelIs(const TestImage& image, int x, int y, u16 colour)
{
    auto channel = [](u16 pixel, int shift) {
        int value = (pixel >> shift) & 31;
        return (value << 3) | (value >> 2);
    };
    const unsigned char* p = &image.rgb[(y * 800 + x) * 3];
    return p[0] == channel(colour, 10) && p[1] == channel(colour, 5) && p[2] == channel(colour, 0);
}

// The calls one device made, from a --media-log file: "call TAB result".
inline std::vector<std::string> MediaCalls(const std::string& log, const std::string& device)
{
    std::vector<std::string> calls;
    for (const std::string& line : TestKit_ReadLines(log)) {
        std::vector<std::string> fields = Fields(line);
        if (fields.size() >= 4 && fields[1] == device)
            calls.push_back(fields[2] + "\t" + fields[3]);
    }
    return calls;
}
