/*
 * Keeps the boarding battle's men in a record pool and loads what they need from ABO.CRK:
 * animation groups, one look per kind and nation, and each kind's values. The pool must exist
 * before AboFighter_Create, and the groups, looks and kinds should be loaded before any man is
 * made. A look picks a group and a palette block. A man's slot, direction and frame index into
 * that group's animation. Create joins a pool record, a layer-1 sprite, a path buffer and a hex
 * cell. Delete undoes each of these.
 */
#include "boarding/abofighter.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "boarding/abohex.h"
#include "boarding/abolay.h"
#include "boarding/abopal.h"
#include "boarding/abopath.h"
#include "engine/anm.h"
#include "engine/err.h"
#include "engine/ourmem.h"
#include "engine/path.h"

// Null until AboFighter_CreatePool succeeds, so AboFighter_Get then returns null for every index.
RecordPool* FighterPool = nullptr;
// Create adds one, Delete subtracts one, and FreePool sets it back to zero.
i32 LiveFighters = 0;

Fighter* AboFighter_Get(i32 index)
{
    if (!FighterPool)
        return nullptr;
    return static_cast<Fighter*>(Pool_Record(FighterPool, index));
}

i32 AboFighter_CreatePool(i32 capacity)
{
    // A second call first releases the old pool and the path buffers of its men.
    AboFighter_FreePool();
    // Passing the offset of link lets the pool thread its used and free lists through the records
    // themselves.
    FighterPool = Pool_Create(sizeof(Fighter), capacity, offsetof(Fighter, link));
    return FighterPool ? 1 : 0;
}

void AboFighter_FreePool()
{
    if (!FighterPool)
        return;
    // The path buffer of each man still in use is released before the pool goes.
    for (i32 at = FighterPool->usedHead; at >= 0; at = Pool_GetLink(FighterPool, at).next)
        AboPath_FreeBuffer(AboFighter_Get(at));
    Pool_Destroy(FighterPool);
    FighterPool = nullptr;
    LiveFighters = 0;
}

// ---------------------------------------------------------------------------
// Looks and animation groups

const char* const AnimSlotKeys[ANIM_SLOTS] = {
    "ATTENTE1", "ATTENTE2", "MARCHE", "GARDE", "COUP_EPEE1", "COUP_EPEE2",
    "EN_JOUE", "TIR", "RECHARGE", "ELAN", "SAUT", "ATTERRISSAGE",
};
// The direction count of each slot's file, in the order of AnimSlotKeys. For example, a MARCHE
// file of 64 frames gives 8 frames per direction.
const i32 AnimSlotDirections[ANIM_SLOTS] = {6, 6, 8, 6, 6, 6, 12, 12, 6, 2, 2, 2};

PersoLook PersoLooks[PERSO_LOOKS];
AnimGroup* AnimGroups = nullptr;
i32 AnimGroupCount = 0;
AnmFrame* DeathAnimation = nullptr;
i32 DeathFrames = 0;

// A grey ramp for men whose palette cannot be had: they still show.
static const std::array<u16, 256> GreyTable = [] {
    // Entry i holds i>>3 (0 to 31) in three 5-bit fields at bits 10, 5 and 0. For example, i = 200
    // gives v = 25 and the entry 25<<10 | 25<<5 | 25 = 26425.
    std::array<u16, 256> table{};
    for (i32 i = 0; i < 256; ++i) {
        u16 v = static_cast<u16>(i >> 3);
        table[static_cast<size_t>(i)] = static_cast<u16>(v << 10 | v << 5 | v);
    }
    return table;
}();

const u16* AboFighter_GreyPalette()
{
    return GreyTable.data();
}

// A look naming no group is reported once a battle.
static bool LookGroupReported = false;

static i32 CountFrames(const AnmFrame* first)
{
    i32 frames = 0;
    // Walks the frame chain, stopping at 1<<20 frames so that a looping chain still ends.
    for (const AnmFrame* f = first; f && frames < 1 << 20; f = f->next)
        ++frames;
    return frames;
}

// A name read from ABO.CRK, empty when the data folder refuses it.
static void DataName(const char* section, const char* key, char* out, i32 size,
                     const IniHandle* abo)
{
    Ini_GetString(section, key, "", out, size, abo);
    // A refused name is blanked, so its slot loads nothing and its palette falls back to grey.
    if (out[0] && !Path_CheckDataName(out))
        out[0] = 0;
}

void AboFighter_LoadGroups(const IniHandle* abo)
{
    AboFighter_FreeGroups();
    LookGroupReported = false;
    i32 count = Ini_GetInt("GLOBAL", "NB_GROUPS", ANIM_GROUPS_MAX, abo);
    // NB_GROUPS is clamped to 1..ANIM_GROUPS_MAX; for example, 0 becomes 1.
    count = count < 1 ? 1 : count > ANIM_GROUPS_MAX ? ANIM_GROUPS_MAX : count;
    AnimGroups = static_cast<AnimGroup*>(
        OurMem_Alloc(static_cast<u32>(count) * static_cast<u32>(sizeof(AnimGroup)), ERR_MEM_ALLOC));
    // If the allocation fails the count stays 0, so AboFighter_LookGroup returns -1 and no man
    // gets animations.
    AnimGroupCount = AnimGroups ? count : 0;
    for (i32 g = 0; g < AnimGroupCount; ++g) {
        char section[16];
        // Sections are GROUP0, GROUP1 and so on.
        std::snprintf(section, sizeof(section), "GROUP%i", g);
        for (i32 s = 0; s < ANIM_SLOTS; ++s)
            DataName(section, AnimSlotKeys[s], AnimGroups[g].slots[s].name, ANIM_NAME, abo);
    }
    DeathAnimation = Anm_Load(Path_InData("Abordage\\Persos\\Mort.ANM"));
    // DeathFrames holds the frames of one direction, and AboFighter_DeathFrame accepts only
    // indices below it.
    DeathFrames = CountFrames(DeathAnimation) / DEATH_DIRECTIONS;
}

void AboFighter_LoadLooks(const IniHandle* abo)
{
    for (i32 kind = 0; kind < FIGHTER_KINDS; ++kind)
        for (i32 nation = 0; nation < BATTLE_NATIONS; ++nation) {
            char section[16];
            // For example, kind 3 of nation 1 reads section PERSO_31 into entry
            // 3*BATTLE_NATIONS+1.
            std::snprintf(section, sizeof(section), "PERSO_%i%i", kind, nation);
            PersoLook& look = PersoLooks[kind * BATTLE_NATIONS + nation];
            look.group = Ini_GetInt(section, "GROUP", FIGHTER_KEY_DEFAULT, abo);
            DataName(section, "PALETTE", look.palette, ANIM_NAME, abo);
            look.numPalette = Ini_GetInt(section, "NUM_PALETTE", FIGHTER_KEY_DEFAULT, abo);
        }
}

void AboFighter_LoadGroupAnims(i32 group)
{
    // Each group loads at most once. An index out of range, or groups never loaded, is ignored.
    if (!AnimGroups || group < 0 || group >= AnimGroupCount || AnimGroups[group].loaded)
        return;
    AnimGroup& g = AnimGroups[group];
    // The flag is set before the files load, so a group whose files fail is not tried again.
    g.loaded = 1;
    for (i32 s = 0; s < ANIM_SLOTS; ++s) {
        AnimSlot& slot = g.slots[s];
        if (!slot.name[0])
            continue;
        char relative[48];
        std::snprintf(relative, sizeof(relative), "Abordage\\Persos\\%s", slot.name);
        slot.animation = Anm_Load(Path_InData(relative));
        slot.frames = CountFrames(slot.animation);
        // Integer division: 50 frames over 6 directions gives 8 per direction, and the last 2
        // frames are never reached.
        slot.framesPerDirection = slot.frames / AnimSlotDirections[s];
    }
}

void AboFighter_FreeGroups()
{
    for (i32 g = 0; AnimGroups && g < AnimGroupCount; ++g)
        for (AnimSlot& slot : AnimGroups[g].slots)
            if (slot.animation)
                Anm_Free(&slot.animation);
    if (AnimGroups)
        OurMem_Free(&AnimGroups, ERR_MEM_FREE);
    // With the count at zero, AboFighter_LookGroup returns -1 until the groups are loaded again.
    AnimGroupCount = 0;
    if (DeathAnimation)
        Anm_Free(&DeathAnimation);
    DeathFrames = 0;
}

static const PersoLook* LookOf(i32 kind, i32 nation)
{
    if (kind < 0 || kind >= FIGHTER_KINDS || nation < 0 || nation >= BATTLE_NATIONS)
        return nullptr;
    return &PersoLooks[kind * BATTLE_NATIONS + nation];
}

i32 AboFighter_LookGroup(i32 kind, i32 nation)
{
    const PersoLook* look = LookOf(kind, nation);
    if (!look || AnimGroupCount <= 0)
        return -1;
    // A look naming no valid group falls back to group 0, after a single report.
    if (look->group >= 0 && look->group < AnimGroupCount)
        return look->group;
    if (!LookGroupReported) {
        LookGroupReported = true;
        Err_Report(ERR_ABO_LOOK, ERR_HERE);
    }
    return 0;
}

const AnimGroup* AboFighter_GroupOf(const Fighter* fighter)
{
    i32 group = fighter ? AboFighter_LookGroup(fighter->kind, fighter->nation) : -1;
    return group >= 0 ? &AnimGroups[group] : nullptr;
}

static const AnimSlot* SlotOf(const Fighter* fighter, i32 slot)
{
    const AnimGroup* group = AboFighter_GroupOf(fighter);
    if (!group || slot < 0 || slot >= ANIM_SLOTS)
        return nullptr;
    return &group->slots[slot];
}

i32 AboFighter_FramesPerDirection(const Fighter* fighter, i32 slot)
{
    const AnimSlot* record = SlotOf(fighter, slot);
    // Never below 1, so the direction stride in AboFighter_SlotFrame stays positive.
    return record && record->framesPerDirection > 0 ? record->framesPerDirection : 1;
}

AnmFrame* AboFighter_SlotFrame(const Fighter* fighter, i32 slot, i32 direction, i32 frame)
{
    const AnimSlot* record = SlotOf(fighter, slot);
    if (!record || !record->animation || direction < 0 || frame < 0)
        return nullptr;
    // Computed in 64 bits. For example, direction 2 with 8 frames per direction and frame 3 gives
    // n = 19, which is returned only if the file has more than 19 frames.
    i64 n = static_cast<i64>(direction) * AboFighter_FramesPerDirection(fighter, slot) + frame;
    // The frames of one file lie in one block, in file order.
    return n < record->frames ? record->animation + n : nullptr;
}

void AboFighter_OrderAttack(Fighter* m, i32 target, i32 column, i32 row)
{
    m->target = target;
    m->targetColumn = column;
    m->targetRow = row;
    m->order = ORDER_ATTACK;
    // Any saved order is dropped. The path, jump target and retry count are reset, and
    // replanAttack is raised for the new target.
    m->savedOrder = ORDER_NONE;
    m->replanAttack = 1;
    m->targetJump = -1;
    m->retries = -1;
    m->pathLength = 0;
    m->autoOrder = 0;
}

void AboFighter_ShowFrame(Fighter* fighter, i32 slot, i32 direction)
{
    if (!fighter)
        return;
    // Men's sprites live in layer 1. A missing sprite leaves nothing to change.
    if (BattleSprite* sprite = AboLay_Sprite(1, fighter->sprite))
        sprite->frame = AboFighter_SlotFrame(fighter, slot, direction, fighter->frame);
}

AnmFrame* AboFighter_DeathFrame(i32 frame)
{
    if (!DeathAnimation || frame < 0 || frame >= DeathFrames)
        return nullptr;
    return DeathAnimation + frame;
}

const u16* AboFighter_LookPalette(i32 kind, i32 nation, i32 bright)
{
    const PersoLook* look = LookOf(kind, nation);
    if (!look || !look->palette[0])
        return AboFighter_GreyPalette();
    const u16* data = AboPal_Get(look->palette);
    if (!data)
        return AboFighter_GreyPalette();
    if (bright) {
        const u16* brighter = AboPal_GetBright(look->palette);
        // When the bright palette is missing, the ordinary one is kept.
        data = brighter ? brighter : data;
    }
    // The block must lie wholly inside the file; the cache holds files of one
    // block at least.
    u32 size = AboPal_Size(look->palette);
    i64 block = look->numPalette;
    // Block n needs (n+1)*ABO_PAL_BYTES bytes. For example, numPalette 2 needs three blocks, and a
    // file too small for that, or a negative number, uses block 0. The offset is counted in u16
    // entries.
    if (block < 0 || (block + 1) * ABO_PAL_BYTES > static_cast<i64>(size))
        block = 0;
    return data + block * (ABO_PAL_BYTES / 2);
}

// ---------------------------------------------------------------------------
// Making and removing men

bool AboFighter_InUse(i32 index)
{
    if (!FighterPool || index < 0)
        return false;
    i32 steps = 0;
    // At most capacity+1 steps are taken, so a broken link chain cannot loop forever.
    for (i32 at = FighterPool->usedHead; at >= 0 && steps <= FighterPool->capacity;
         at = Pool_GetLink(FighterPool, at).next, ++steps)
        if (at == index)
            return true;
    return false;
}

i32 AboFighter_Create(i32 column, i32 row, i32 kind, i32 nation, i32 facing, i32 role)
{
    i32 cell = AboHex_CellIndex(column, row);
    // A bad cell, an unknown kind or nation, or a facing outside HEX_DIRECTIONS is refused before
    // anything is taken.
    if (!HexCells || cell < 0 || !LookOf(kind, nation) || facing < 0 || facing >= HEX_DIRECTIONS)
        return -1;
    HexCell& at = HexCells[cell];
    // An occupied or unwalkable cell is refused before a record is allocated.
    if (at.occupant >= 0 || !at.walkable)
        return -1;
    i32 index = Pool_Alloc(FighterPool);
    Fighter* f = AboFighter_Get(index);
    if (!f)
        return -1;
    i32 x, y;
    AboHex_CellToPixel(column, row, &x, &y);
    i32 sprite = AboLay_AddSprite(nullptr, 1, AboFighter_LookPalette(kind, nation, 0), x, y);
    if (sprite < 0) {
        // The record goes back to the pool so that a failed sprite leaves nothing behind.
        Pool_Free(FighterPool, index);
        return -1;
    }
    // Only the pool link survives zeroing the record, so the pool's lists stay intact.
    PoolLink link = f->link;
    *f = {};
    f->link = link;
    LiveFighters += 1;
    AboPath_Reserve(f, FIGHTER_PATH_CELLS);
    f->column = column;
    f->row = row;
    f->kind = kind;
    f->role = role;
    f->nation = nation;
    // East and west facings are stored as northeast and northwest.
    f->facing = facing == HEX_E ? HEX_NE : facing == HEX_W ? HEX_NW : facing;
    f->frame = 0;
    i32 group = AboFighter_LookGroup(kind, nation);
    AboFighter_LoadGroupAnims(group);
    f->sprite = sprite;
    f->selectionMarker = -1;
    f->enemyMarker = -1;
    f->selectable = 1;
    const FighterKind& values = FighterKinds[kind];
    f->hp = values.pdv;
    f->detect = values.detect;
    f->shots = values.shots;
    f->flyingSprite = -1;
    f->landingCell = -1;
    f->target = -1;
    f->targetJump = -1;
    f->retries = -1;
    f->hotkey = -1;
    f->group = -1;
    // A man can jump only when his group's ELAN slot names a file.
    f->jumpCapable = group >= 0 && AnimGroups[group].slots[ANIM_ELAN].name[0] ? 1 : 0;
    at.occupant = index;
    at.sprite = AboLay_Sprite(1, sprite);
    // The state is entered only after the cell records this man.
    AboFighter_EnterState(index, 0);
    return index;
}

void AboFighter_Delete(i32 index)
{
    // Only a man on the used list is deleted, so a repeated delete does nothing.
    if (!AboFighter_InUse(index))
        return;
    Fighter* f = AboFighter_Get(index);
    LiveFighters -= 1;
    i32 cell = AboHex_CellIndex(f->column, f->row);
    // The cell is cleared only while it still names this man.
    if (HexCells && cell >= 0 && HexCells[cell].occupant == index) {
        HexCells[cell].occupant = -1;
        HexCells[cell].sprite = nullptr;
    }
    AboPath_FreeBuffer(f);
    f->pathLength = 0;
    AboLay_RemoveSprite(1, f->sprite);
    f->sprite = -1;
    Pool_Free(FighterPool, index);
}

static void SetLookPalette(Fighter* f, i32 bright)
{
    if (!f)
        return;
    if (BattleSprite* sprite = AboLay_Sprite(1, f->sprite))
        sprite->palette = AboFighter_LookPalette(f->kind, f->nation, bright);
}

void AboFighter_SetPalette(Fighter* fighter)
{
    SetLookPalette(fighter, 0);
}

void AboFighter_SetBrightPalette(Fighter* fighter)
{
    SetLookPalette(fighter, 1);
}

// The idle chooser's first picture until the state table takes over.
FighterKind FighterKinds[FIGHTER_KINDS];
// Section names in kind order; the index is the kind.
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
        // Each key falls back to FIGHTER_KEY_DEFAULT, except GUARD_RAY, which falls back to 2.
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
    // Without a REGEN_HP key, men regain 0 hit points.
    RegenHp = Ini_GetInt("REGEN", "REGEN_HP", 0, abo);
}
