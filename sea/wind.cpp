#include "sea/wind.h"

#include "campaign/mission.h"
#include "engine/anm.h"
#include "engine/layer.h"
#include "engine/ourmem.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "engine/util.h"
#include "sea/boattype.h"
#include "sea/session.h"
#include "sound/sndevent.h"

WindStateRecord WindState = {0, WIND_START_STRENGTH, 0, WIND_CHANGE_PERIOD, 0, nullptr, nullptr,
                             {WIND_VANE_X, WIND_VANE_Y, WIND_VANE_PICK, 0, 0}};

// Turns below this draw leave the wind as it is; up to the second it keeps
// turning the way it last turned.
enum : i32 { WIND_KEEP_LIMIT = 20, WIND_SAME_WAY_LIMIT = 64 };

void Wind_Reset()
{
    WindState.direction = 0;
    WindState.strength = WIND_START_STRENGTH;
    // The bias to keep turning the way it last turned is the last mission's:
    // a new one starts without it, as the program's first does.
    WindState.lastClockwise = 0;
}

void Wind_Setup(i32 direction, i32 strength)
{
    if (LoadSlot == -1) {
        Wind_SetStrength(strength);
        WindState.direction = static_cast<u8>(direction & 15);
    }
    WindState.changed = 1;
}

void Wind_SetStrength(i32 value)
{
    if (value >= WIND_START_STRENGTH)
        WindState.strength = value;
    else if (value < 11)
        WindState.strength = WIND_WEAK_STRENGTH;
}

i32 Wind_GetDirection()
{
    return WindState.direction;
}

void Wind_SetDirection(i32 direction)
{
    Wind_SetVaneFrame(direction & 15);
    WindState.changed = 1;
}

void Wind_TurnClockwise()
{
    Wind_SetDirection(WindState.direction + 1);
}

void Wind_TurnAnticlockwise()
{
    Wind_SetDirection(WindState.direction - 1);
}

// The vane's frame k shows direction k; a vane with fewer frames stops at
// its last one.
static AnmFrame* VaneFrame(i32 direction)
{
    return Anm_FrameAt(WindState.vane, direction);
}

void Wind_SetVaneFrame(i32 direction)
{
    WindState.direction = static_cast<u8>(direction & 15);
    if (WindState.vaneEntry)
        PsListe_SetFrame(WindState.vaneEntry, VaneFrame(WindState.direction));
}

void Wind_LoadVane()
{
    if (WindState.vane)
        Wind_FreeVane();
    WindState.vane = Anm_Load(Path_InData("GIROUET.ANM"));
    if (!WindState.vane)
        return;
    DisplayEntry* array = nullptr;
    i32 capacity = 0;
    Layer_GetArray(WIND_VANE_PLANE, &array, &capacity);
    WindState.vanePos = {WIND_VANE_X, WIND_VANE_Y, WIND_VANE_PICK, 0, 0};
    T_PALETTE* palette = Pal_Slot(WIND_VANE_PALETTE);
    i32 index = PsListe_Insert(array, VaneFrame(WindState.direction), WIND_VANE_PLANE,
                               palette ? palette->PalStart : nullptr, &WindState.vanePos,
                               WIND_VANE_X, WIND_VANE_Y);
    WindState.vaneEntry = index >= 0 ? &array[index] : nullptr;
}

void Wind_FreeVane()
{
    if (WindState.vaneEntry) {
        DisplayEntry* array = nullptr;
        i32 capacity = 0;
        Layer_GetArray(WIND_VANE_PLANE, &array, &capacity);
        if (array)
            PsListe_Remove(array, WIND_VANE_PLANE, WindState.vaneEntry);
        WindState.vaneEntry = nullptr;
    }
    if (WindState.vane)
        Anm_Free(&WindState.vane);
}

static void TurnClockwiseWithSound()
{
    Wind_TurnClockwise();
    WindState.lastClockwise = 1;
    SndEvent_PlayEffect(8, 0, 0);
}

static void TurnAnticlockwiseWithSound()
{
    Wind_TurnAnticlockwise();
    WindState.lastClockwise = 0;
    SndEvent_PlayEffect(8, 1, 0);
}

void Wind_Update()
{
    if (FrameCounter % WIND_CHANGE_PERIOD != 0)
        return;
    i32 r = Util_Random(100);
    if (r <= WIND_KEEP_LIMIT) {
        SndEvent_PlayEffect(8, 10, 0);
        return;
    }
    bool clockwise = (r <= WIND_SAME_WAY_LIMIT) == (WindState.lastClockwise != 0);
    if (clockwise)
        TurnClockwiseWithSound();
    else
        TurnAnticlockwiseWithSound();
}

void Wind_ClearChangedFlag()
{
    WindState.changed = 0;
}

// The relative wind angle, mirrored into 0 to 8.
static i32 MirroredAngle(i32 a)
{
    return a <= 8 ? a : 16 - a;
}

i32 Wind_SpeedFactor(i32 type, i32 heading, i32 sail)
{
    if (!BoatType_IsValid(type))
        return 0;
    i32 a = (heading - WindState.direction) & 15;
    i32 m = MirroredAngle(a);
    const BoatTypeRecord& record = BoatTypes[type];
    if (BoatNewSpeedMethod) {
        if (sail <= 0)
            return 1;
        return record.speedRows[sail >= 2 ? 1 : 0][m];
    }
    if (!BoatSpeeds)
        return 0;
    const BoatSpeedTables& table = BoatSpeeds[type];
    i32 v = a == 8 ? table.stern : table.byAngle[m];
    // Edited tables can ask for more than an i32 holds; beyond the limit
    // every boat sails at its top speed anyway.
    constexpr double limit = WIND_MAX_FACTOR;
    double factor = static_cast<double>(static_cast<float>(v) * record.speed * (1.0f / 9.0f));
    if (factor > limit)
        return WIND_MAX_FACTOR;
    return factor < -limit ? -WIND_MAX_FACTOR : static_cast<i32>(factor);
}
