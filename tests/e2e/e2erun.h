// Runs of the program on copies of the generated data set, and the fields
// of the lines they write.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/testkit.h"

inline std::string CopyOfGameData(const std::string& name)
{
    std::string dir = TestKit_FreshDir(name);
    std::filesystem::copy(ZZ_GAME_DIR, dir, std::filesystem::copy_options::recursive);
    return dir;
}

// Started in the data folder, so its ZIZEZEDO.INI gives the [TEST] keys.
inline int RunInside(const std::string& dir, const std::string& arguments)
{
    return std::system(("cd " + dir + " && " + ZZ_EXE + " --headless --root " + dir + " " +
                        arguments).c_str());
}

inline std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

inline std::string WriteScript(const std::string& dir, const std::string& text)
{
    std::string path = dir + "/input.script";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return path;
}
