// A mission file of a copy of the data set, edited key by key.
#pragma once

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/testkit.h"

inline std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A mission file as lines (their CR LF ends dropped), edited key by key.
struct MissionText {
    std::vector<std::string> lines;
    std::string file;

    // The default mission as played by red, or the file given under dir.
    explicit MissionText(const std::string& dir, const std::string& path = "/DATA/MISSIONS/MIS01/RED/MIS01RED.sno")
        : file(path)
    {
        for (std::string line : TestKit_ReadLines(dir + file)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
    }

    void Write(const std::string& dir) const
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        TestKit_WriteFile(dir + file, text);
    }

    // Each key line with its section; the value may be changed.
    void ForEachKey(const std::function<void(const std::string&, const std::string&, std::string&)>& visit)
    {
        std::string section;
        for (std::string& line : lines) {
            if (!line.empty() && line[0] == '[') {
                section = line.substr(1, line.find(']') - 1);
                continue;
            }
            size_t equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            std::string key = line.substr(0, equals), value = line.substr(equals + 1);
            visit(section, key, value);
            line = key + "=" + value;
        }
    }

    std::string Value(const std::string& section, const std::string& key)
    {
        std::string found;
        ForEachKey([&](const std::string& s, const std::string& k, std::string& v) {
            if (s == section && k == key)
                found = v;
        });
        return found;
    }

    // Replaced where the section has the key, else added after its header.
    void Set(const std::string& section, const std::string& key, const std::string& value)
    {
        bool done = false;
        ForEachKey([&](const std::string& s, const std::string& k, std::string& v) {
            if (s == section && k == key) {
                v = value;
                done = true;
            }
        });
        auto header = std::find(lines.begin(), lines.end(), "[" + section + "]");
        if (!done && header != lines.end())
            lines.insert(header + 1, key + "=" + value);
    }

    std::vector<std::string> Sections(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const std::string& line : lines)
            if (line.rfind("[" + prefix, 0) == 0)
                names.push_back(line.substr(1, line.find(']') - 1));
        return names;
    }

    // Every nation at peace with every other: no fight gets in the way.
    void MakePeace()
    {
        ForEachKey([](const std::string& s, const std::string& k, std::string& v) {
            if (s == "MISSION" && k.rfind("NATION", 0) == 0)
                v = "0,0,0,0,0,0,0,0,0,0";
        });
    }

    void EmptyTheRivalsPurses()
    {
        for (const std::string& boat : Sections("BOAT_"))
            if (Value(boat, "NATION") == "BLUE")
                Set(boat, "CTU_GOLD", "0");
    }

    // The player's last boat, the one the first view is centred on.
    void MoveTheViewBoat(int cx, int cy)
    {
        std::string last;
        for (const std::string& boat : Sections("BOAT_"))
            if (Value(boat, "NATION") == "PLAYER_NATION")
                last = boat;
        Set(last, "POSX", std::to_string(cx * 32 + 16));
        Set(last, "POSY", std::to_string(cy * 32 + 16));
    }

    // The boats the file names, as BOAT rows or in an armada.
    std::set<std::string> ListedNames()
    {
        std::set<std::string> names;
        ForEachKey([&](const std::string& s, const std::string& k, std::string& v) {
            if (s.rfind("BOAT_", 0) == 0 && k == "NAME")
                names.insert(Upper(v));
            if (s.rfind("ARMADA_", 0) == 0 && k == "BOATNAME")
                for (size_t start = 0, comma = 0; comma != std::string::npos; start = comma + 1) {
                    comma = v.find(',', start);
                    names.insert(Upper(v.substr(start, comma - start)));
                }
        });
        return names;
    }
};
