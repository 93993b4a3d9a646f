#include "game/statedump.h"

#include <cstring>

#include "boarding/aboengage.h"
#include "campaign/character.h"
#include "campaign/item.h"
#include "campaign/mission.h"
#include "campaign/obj.h"
#include "campaign/town.h"
#include "engine/view.h"
#include "platform/sysrun.h"
#include "platform/systext.h"
#include "sea/armada.h"
#include "sea/boattab.h"
#include "sea/cloud.h"
#include "sea/effect.h"
#include "sea/gull.h"
#include "sea/session.h"
#include "sea/whale.h"
#include "sea/wind.h"
#include "sea/world.h"

// ---- Lines ----

DumpLine Dump_Begin(std::string* out, const char* kind)
{
    out->append(kind);
    return DumpLine{out};
}

void Dump_Int(DumpLine line, i64 value)
{
    line.out->push_back('\t');
    line.out->append(std::to_string(value));
}

void Dump_Text(DumpLine line, const char* text, size_t size)
{
    // Record names fill their arrays and need not end in a terminator.
    std::string bounded(text ? text : "", text ? strnlen(text, size) : 0);
    line.out->push_back('\t');
    line.out->append(SysText_LogField(bounded.c_str()));
    Dump_End(line);
}

void Dump_End(DumpLine line)
{
    line.out->push_back('\n');
}

// ---- The kinds of line ----

void StateDump_WriteFrame(std::string* out)
{
    DumpLine line = Dump_Begin(out, "frame");
    Dump_Int(line, FrameCounter);
    Dump_End(line);
}

// boat SLOT NATION TYPE X Y HULL SAILS S1..S10 PLACE PLACEINDEX MOTION
// BOATENG TOWNENG NAME
void StateDump_WriteBoats(std::string* out)
{
    for (i32 slot = 0; slot < BOAT_SLOTS; ++slot) {
        const BoatRecord* boat = Boattab_Boat(slot);
        if (!boat)
            continue;
        DumpLine line = Dump_Begin(out, "boat");
        for (i64 value : {i64{slot}, i64{boat->nation}, i64{boat->type}, i64{boat->head.x},
                          i64{boat->head.y}, i64{boat->hull}, i64{boat->sails}})
            Dump_Int(line, value);
        for (i32 goods = 1; goods < GOODS_COUNT; ++goods)
            Dump_Int(line, boat->stock[goods]);
        for (i64 value : {i64{boat->placeKind}, i64{boat->placeIndex}, i64{boat->motionState},
                          i64{boat->boatEngagement}, i64{boat->townEngagement}})
            Dump_Int(line, value);
        Dump_Text(line, boat->name, sizeof boat->name);
    }
}

// town INDEX OWNER KIND DRYDOCK LIGHTHOUSE FORTRESS HOUSE S1..S10
// DRYDOCKBOAT BUILDSTAGE NAME
void StateDump_WriteTowns(std::string* out)
{
    i32 count = MapTownCount < TOWN_SLOTS ? MapTownCount : TOWN_SLOTS;
    for (i32 index = 0; index < count; ++index) {
        const TownRecord& town = TownTable[index];
        DumpLine line = Dump_Begin(out, "town");
        Dump_Int(line, index);
        Dump_Int(line, town.owner);
        Dump_Int(line, town.kind);
        for (i32 kind : {BUILDING_DRYDOCK, BUILDING_LIGHTHOUSE, BUILDING_FORTRESS, BUILDING_HOUSE})
            Dump_Int(line, town.buildings[kind].level);
        for (i32 goods = 1; goods <= TOWN_CAPACITY_GOODS; ++goods)
            Dump_Int(line, town.stock[goods]);
        Dump_Int(line, town.drydockBoat);
        Dump_Int(line, town.buildStage);
        Dump_Text(line, town.name, sizeof town.name);
    }
}

// engagement INDEX STATE MODE COUNTDOWN NATIONA NATIONB TOTAL TOWN CREWA
// CREWB, for the records in use
void StateDump_WriteEngagements(std::string* out)
{
    for (i32 index = 0; index < ENGAGEMENT_SLOTS; ++index) {
        if (!AboEngage_IsActive(index))
            continue;
        const BoardingEngagement& e = EngagementTable[index];
        const EngagementDescription& d = e.description;
        DumpLine line = Dump_Begin(out, "engagement");
        for (i64 value : {i64{index}, i64{e.state}, i64{e.mode}, i64{e.countdown}, i64{d.nationA},
                          i64{d.nationB}, i64{d.total}, i64{d.town}, i64{e.sideA.crew}, i64{e.sideB.crew}})
            Dump_Int(line, value);
        Dump_End(line);
    }
}

// item INDEX HOLDER STATE NAME, for the records with a name
void StateDump_WriteItems(std::string* out)
{
    for (i32 index = 0; index < ITEM_RECORDS; ++index) {
        const ItemRecord& item = ItemTable[index];
        if (!item.name[0])
            continue;
        DumpLine line = Dump_Begin(out, "item");
        for (i64 value : {i64{index}, i64{item.holder}, i64{item.state}})
            Dump_Int(line, value);
        Dump_Text(line, item.name, sizeof item.name);
    }
}

// character INDEX HOLDER TYPE NATION STATE NAME, for the records with a name
void StateDump_WriteCharacters(std::string* out)
{
    for (i32 index = 0; index < CHARACTER_RECORDS; ++index) {
        const CharacterRecord& c = CharacterTable[index];
        if (!c.name[0])
            continue;
        DumpLine line = Dump_Begin(out, "character");
        for (i64 value : {i64{index}, i64{c.holder}, i64{c.type}, i64{c.nation}, i64{c.state}})
            Dump_Int(line, value);
        Dump_Text(line, c.name, sizeof c.name);
    }
}

// armada INDEX NATION NUMBER X Y SCENARIO SLOT0..SLOT15 NAME, for the
// armadas a mission describes; then reserve R, the boats they hold back
void StateDump_WriteArmadas(std::string* out)
{
    for (i32 index = 0; index < ARMADA_RECORDS; ++index) {
        const ArmadaRecord& a = ArmadaTable[index];
        std::string name(a.name, strnlen(a.name, sizeof a.name));
        if (name == "DEFAULT" || name == "INIT")
            continue;
        DumpLine line = Dump_Begin(out, "armada");
        for (i64 value : {i64{index}, i64{a.nation}, i64{a.number}, i64{a.x}, i64{a.y},
                          i64{a.scenario}})
            Dump_Int(line, value);
        for (i32 k = 0; k < ARMADA_BOATS; ++k)
            Dump_Int(line, a.boatSlots[k]);
        Dump_Text(line, a.name, sizeof a.name);
    }
    DumpLine line = Dump_Begin(out, "reserve");
    Dump_Int(line, ArmadaBoatReserve);
    Dump_End(line);
}

// view SCROLLX SCROLLY OFFSETX OFFSETY FOLLOWED: the scroll cell, the
// sub-cell offset and the slot of the boat the camera follows (-1 none)
void StateDump_WriteView(std::string* out)
{
    DumpLine line = Dump_Begin(out, "view");
    const SpritePos* followed = ViewState.followed;
    for (i64 value : {i64{ViewState.scrollX}, i64{ViewState.scrollY}, i64{ViewState.offsetX},
                      i64{ViewState.offsetY}, followed ? i64{followed->pick & 0xFFFF} : i64{-1}})
        Dump_Int(line, value);
    Dump_End(line);
}

// mission NUMBER NATION: the mission loaded and the player's nation
void StateDump_WriteMission(std::string* out)
{
    DumpLine line = Dump_Begin(out, "mission");
    Dump_Int(line, CurrentMission);
    Dump_Int(line, PlayerNation);
    Dump_End(line);
}

// wind DIRECTION STRENGTH
void StateDump_WriteWind(std::string* out)
{
    DumpLine line = Dump_Begin(out, "wind");
    Dump_Int(line, WindState.direction);
    Dump_Int(line, WindState.strength);
    Dump_End(line);
}

// cloud INDEX SPRITE X Y, in index order; gull INDEX DIRECTION X Y; animal
// INDEX BEHAVIOUR STEP X Y FADE in the used list's order; effects LIVE.
// Positions in map pixels.
void StateDump_WriteAmbient(std::string* out)
{
    for (i32 i = 0; i < CloudCount && i < CLOUD_RECORDS; ++i) {
        DumpLine line = Dump_Begin(out, "cloud");
        const CloudRecord& c = CloudTable[i];
        for (i64 value : {i64{i}, i64{c.sprite}, i64{c.head.x}, i64{c.head.y}})
            Dump_Int(line, value);
        Dump_End(line);
    }
    for (i32 i = 0; i < GullCount && i < GULL_RECORDS; ++i) {
        DumpLine line = Dump_Begin(out, "gull");
        const SeaGull& g = GullTable[i];
        for (i64 value : {i64{i}, i64{g.direction}, i64{g.head.x}, i64{g.head.y}})
            Dump_Int(line, value);
        Dump_End(line);
    }
    i32 a = WhalePool.usedHead;
    for (i32 visits = 0; a >= 0 && a < WHALE_RECORDS && visits < WhalePool.count; ++visits, a = WhaleTable[a].next) {
        const SeaAnimal& animal = WhaleTable[a];
        DumpLine line = Dump_Begin(out, "animal");
        for (i64 value : {i64{a}, i64{Whale_BehaviourIndex(&animal)}, i64{animal.step}, i64{animal.head.x},
                          i64{animal.head.y}, i64{animal.head.fade}})
            Dump_Int(line, value);
        Dump_End(line);
    }
    DumpLine line = Dump_Begin(out, "effects");
    Dump_Int(line, EffectLiveCount);
    Dump_End(line);
}

// outcome END RESULT: how the sea game ended the last mission (0 not yet,
// 1 won, 2 lost; kept until the next mission starts) and the result the
// result screens were given (0 once the office has shown it)
void StateDump_WriteOutcome(std::string* out)
{
    DumpLine line = Dump_Begin(out, "outcome");
    Dump_Int(line, GameOverState.endCode);
    Dump_Int(line, MissionResult);
    Dump_End(line);
}

// objective NATION INDEX PRIORITY ACTIVE FINISHED SUCCEEDED: the player's
// objectives that exist, in index order (PRIORITY 0 primary, 1 secondary)
void StateDump_WriteObjectives(std::string* out)
{
    if (PlayerNation >= OBJ_NATIONS)
        return;
    for (i32 i = 0; i < OBJ_PER_NATION; ++i) {
        const ObjectiveRecord& o = ObjectiveTable[PlayerNation][i];
        if (o.priority < 0)
            continue;
        DumpLine line = Dump_Begin(out, "objective");
        for (i64 value : {i64{PlayerNation}, i64{i}, i64{o.priority}, i64{o.active}, i64{o.finished},
                          i64{o.succeeded}})
            Dump_Int(line, value);
        Dump_End(line);
    }
}

namespace {

struct DumpKind {
    const char* kind;
    bool missionOnly;   // written only while a mission's world is loaded
    DumpWriter write;
};

// The dump's kinds in file order. A new kind of line is one writer and one
// row, appended after the others (readers rely on the order of the kinds
// they know): engagement, then item, character, armada, reserve; the
// battle's lines; the sea's ambient life; the outcome; the player's
// objectives.
const DumpKind DumpKinds[] = {
    {"frame", false, StateDump_WriteFrame},
    {"boat", true, StateDump_WriteBoats},
    {"town", true, StateDump_WriteTowns},
    {"engagement", true, StateDump_WriteEngagements},
    {"battle", true, StateDump_WriteBattle},
    {"item", true, StateDump_WriteItems},
    {"character", true, StateDump_WriteCharacters},
    {"armada", true, StateDump_WriteArmadas},
    {"view", true, StateDump_WriteView},
    {"mission", true, StateDump_WriteMission},
    {"wind", true, StateDump_WriteWind},
    {"ambient", true, StateDump_WriteAmbient},
    {"outcome", false, StateDump_WriteOutcome},
    {"objective", true, StateDump_WriteObjectives},
};

bool DumpWritten = false;

}  // namespace

i32 StateDump_MissionLoaded()
{
    return MapGrid && MapRowTable ? 1 : 0;
}

std::string StateDump_Compose()
{
    std::string text;
    bool mission = StateDump_MissionLoaded() != 0;
    for (const DumpKind& kind : DumpKinds) {
        if (!kind.missionOnly || mission)
            kind.write(&text);
    }
    return text;
}

i32 StateDump_WriteFile(const char* hostPath)
{
    if (SysRun_WriteHostFile(hostPath, StateDump_Compose()))
        return 1;
    SysRun_WarnOutput("state dump", hostPath ? hostPath : "");
    return 0;
}

void StateDump_WriteOnce()
{
    if (DumpWritten)
        return;
    DumpWritten = true;
    const std::string& path = SysRun_Options().stateDumpPath;
    if (!path.empty())
        StateDump_WriteFile(path.c_str());
}

void StateDump_Reset()
{
    DumpWritten = false;
}
