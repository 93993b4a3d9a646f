// The state dump as the scripted player reads it: the lines it steers by,
// their fields by name.
#pragma once

#include <string>
#include <vector>

struct PlayBoat {
    int slot = -1, nation = 0, type = 0, x = 0, y = 0, hull = 0, sails = 0;
    int stock[10] = {};   // by goods code 1 to 10 (10 the gold)
    int place = 0, placeIndex = 0, motion = 0, boatEngagement = 0, townEngagement = 0;
    std::string name;

    int Men() const { return stock[0]; }
    int Gold() const { return stock[9]; }
    bool Engaged() const { return boatEngagement != 0 || townEngagement != 0; }
};

struct PlayTown {
    int index = -1, owner = 0, kind = 0, drydock = -1, lighthouse = -1, fortress = -1, house = -1;
    std::string name;

    // The level of a building by kind (0 drydock, 1 lighthouse, 2 fortress,
    // 3 governor's house), -1 when absent.
    int Level(int building) const
    {
        const int levels[4] = {drydock, lighthouse, fortress, house};
        return building >= 0 && building < 4 ? levels[building] : -1;
    }
};

struct PlayEngagement {
    int index = -1, state = 0, mode = 0, countdown = 0, nationA = 0, nationB = 0, total = 0, town = -1;
};

struct PlaySide {
    std::string who;
    int nation = 0, alive = 0, leader = -1;
};

struct PlayFighter {
    int index = -1, nation = 0, kind = 0, column = 0, row = 0, state = 0, hp = 0, selected = 0;
};

struct PlayItem {
    int index = -1, holder = 0, state = 0;
    std::string name;
};

struct PlayArmada {
    int index = -1, nation = 0, number = 0;
    int slots[16] = {};   // the entries' boat slots, -1 for none
    std::string name;
};

struct PlayObjective {
    int nation = 0, index = -1, priority = -1, active = 0, finished = 0, succeeded = 0;
};

// Holder codes of the item lines.
enum : int { PLAY_HOLDER_BOAT = 65536, PLAY_HOLDER_TOWN = 131072 };

struct PlayDump {
    bool read = false;
    int frame = -1;
    bool atSea = false;   // a mission's world is loaded
    int mission = 0, nation = 0;
    std::vector<PlayBoat> boats;
    std::vector<PlayTown> towns;
    std::vector<PlayEngagement> engagements;
    std::vector<PlayItem> items;
    std::vector<PlayArmada> armadas;
    // The tactical battle, while it runs.
    bool battle = false;
    std::string phase, message;
    int cameraX = 0, cameraY = 0;
    std::vector<PlaySide> sides;       // local first
    std::vector<PlayFighter> fighters;
    int scrollX = 0, scrollY = 0, offsetX = 0, offsetY = 0, followed = -1;
    // How the sea game ended the last mission: 0 not yet, 1 won, 2 lost.
    int endCode = 0;
    // The player's objectives, by index.
    std::vector<PlayObjective> objectives;

    // The boat of that name (any case), null when none.
    const PlayBoat* Boat(const std::string& name) const;
    const PlayBoat* BoatInSlot(int slot) const;
    const PlayItem* Item(const std::string& name) const;
    const PlayArmada* Armada(const std::string& name) const;
    const PlayTown* TownAt(int index) const;
    // The view's left and top in map pixels.
    int ViewLeft() const { return scrollX * 32 + offsetX; }
    int ViewTop() const { return scrollY * 32 + offsetY; }
};

PlayDump PlayDump_Read(const std::string& path);
