#include "boarding/abofighter.h"

#include <cstddef>

#include "boarding/abopath.h"

RecordPool* FighterPool = nullptr;
i32 LiveFighters = 0;

Fighter* AboFighter_Get(i32 index)
{
    if (!FighterPool)
        return nullptr;
    return static_cast<Fighter*>(Pool_Record(FighterPool, index));
}

i32 AboFighter_CreatePool(i32 capacity)
{
    AboFighter_FreePool();
    FighterPool = Pool_Create(sizeof(Fighter), capacity, offsetof(Fighter, link));
    return FighterPool ? 1 : 0;
}

void AboFighter_FreePool()
{
    if (!FighterPool)
        return;
    for (i32 at = FighterPool->usedHead; at >= 0; at = Pool_GetLink(FighterPool, at).next)
        AboPath_FreeBuffer(AboFighter_Get(at));
    Pool_Destroy(FighterPool);
    FighterPool = nullptr;
    LiveFighters = 0;
}

FighterKind FighterKinds[FIGHTER_KINDS];
const char* const FighterKindSections[FIGHTER_KINDS] = {
    "VESPAROE", "CAPITAINE", "LIEUTENANT VESPAROE", "MATELOT",
    "GOUVERNEUR", "SOLDAT", "LIEUTENANT VILLE", "BRISQUARD",
};
i32 RegenFrames = FIGHTER_KEY_DEFAULT;
i32 RegenHp = 0;

void AboFighter_LoadKinds(const IniHandle* abo)
{
    for (i32 k = 0; k < FIGHTER_KINDS; ++k) {
        const char* section = FighterKindSections[k];
        auto value = [&](const char* key, i32 fallback = FIGHTER_KEY_DEFAULT) {
            return Ini_GetInt(section, key, fallback, abo);
        };
        FighterKind& kind = FighterKinds[k];
        kind.pdv = value("PDV");
        kind.detect = value("DETECT");
        kind.portee = value("PORTEE");
        kind.apport = value("APPORT");
        kind.swordChance = value("TOUCHER1PORTEE1");
        kind.swordDamage = value("DEGAT1ARME1");
        kind.shots = value("NB");
        kind.reload = value("RECHARGE");
        kind.gunRange = value("PORTEE1ARME2");
        kind.gunDamage = value("DEGAT1ARME2");
        kind.guardRay = value("GUARD_RAY", 2);
    }
    RegenFrames = Ini_GetInt("REGEN", "NB_FRAMES", FIGHTER_KEY_DEFAULT, abo);
    RegenHp = Ini_GetInt("REGEN", "REGEN_HP", 0, abo);
}

// ---------------------------------------------------------------------------
// Appearance and creation

PersoLook PersoLooks[PERSO_LOOKS] = {};
AnimGroup* AnimGroups = nullptr;
i32 AnimGroupCount = 0;
AnmFrame* DeathAnimation = nullptr;
i32 DeathFrames = 0;

i32 AboFighter_Create(i32, i32, i32, i32, i32, i32)
{
    // not yet built
    return -1;
}

void AboFighter_Delete(i32)
{
    // not yet built
}

void AboFighter_SetPalette(Fighter*)
{
    // not yet built
}

void AboFighter_SetBrightPalette(Fighter*)
{
    // not yet built
}

void AboFighter_LoadGroups(const IniHandle*)
{
    // not yet built
}

void AboFighter_LoadLooks(const IniHandle*)
{
    // not yet built
}

void AboFighter_FreeGroups()
{
    // not yet built
}
