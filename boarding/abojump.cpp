/*
 * Keeps a fixed pool of up to 25 jump points on hex cells and shows at most four at a time as
 * sprites in list 0. Points are created while the grid is built. AboJump_UpdateAll then refreshes
 * each shown point's landing cell and frame, and tops the shown set back up with random picks that
 * favour the half of the grid with fewer shown points. A point counts as shown while its sprite is
 * not -1, and only then does its cell's jumpPoint name it.
 */
#include "boarding/abojump.h"

#include "boarding/abohex.h"
#include "boarding/abolay.h"
#include "boarding/abopal.h"
#include "engine/anm.h"
#include "engine/path.h"
#include "engine/util.h"

JumpPoint JumpPoints[JUMP_POINTS_MAX];
i32 JumpPointCount = 0;
i32 ActiveJumpPoints = 0;

static AnmFrame* UsableAnim = nullptr;
static AnmFrame* UnusableAnim = nullptr;

static JumpPoint* PointAt(i32 index)
{
    // Only indices of points already created count; any other index gives null, which every caller
    // treats as nothing to do.
    return index >= 0 && index < JumpPointCount ? &JumpPoints[index] : nullptr;
}

void AboJump_CreatePool()
{
    // Every slot goes back to no cell, no sprite and no landing, so a stale slot is never taken
    // for a shown one.
    for (JumpPoint& point : JumpPoints)
        point = {-1, -1, 0, -1, 0};
    JumpPointCount = 0;
    ActiveJumpPoints = 0;
}

void AboJump_LoadAnims()
{
    AboJump_FreeAnims();
    UsableAnim = Anm_Load(Path_InData("Abordage\\Sprites\\Sprite31.ANM"));
    UnusableAnim = Anm_Load(Path_InData("Abordage\\Sprites\\Spr31.ANM"));
}

i32 AboJump_Create(i32 column, i32 row)
{
    i32 cell = AboHex_CellIndex(column, row);
    // Fails with -1 when there is no grid, when the column and row give no cell, or when all 25
    // slots are used.
    if (!HexCells || cell < 0 || JumpPointCount >= JUMP_POINTS_MAX)
        return -1;
    i32 index = JumpPointCount++;
    // Direction 1 for upper-half cells makes AboJump_Update search down the column; every other
    // cell searches up.
    JumpPoints[index] = {cell, -1, cell < HEX_UPPER_CELLS ? 1 : 0, -1, 0};
    HexCell& c = HexCells[cell];
    c.walkable = 1;
    c.occupant = -1;
    c.sprite = nullptr;
    c.jumpPoint = -1;
    return index;
}

void AboJump_Activate(i32 index)
{
    JumpPoint* point = PointAt(index);
    if (!point || point->sprite >= 0 || !HexCells)
        return;
    i32 x, y;
    // The cell index is split back into column and row by the grid's width.
    AboHex_CellToPixel(point->cell % HEX_COLUMNS, point->cell / HEX_COLUMNS, &x, &y);
    point->sprite = AboLay_AddSprite(UsableAnim, 0, AboPal_Get("Sprite31.555"), x, y);
    if (point->sprite < 0)
        return;   // a full list: the point stays inactive
    // The cell is linked and the point counted only once its sprite exists, so ActiveJumpPoints
    // matches the points that have sprites.
    HexCells[point->cell].jumpPoint = index;
    ActiveJumpPoints += 1;
}

void AboJump_Update(i32 index)
{
    JumpPoint* point = PointAt(index);
    if (!point || !HexCells)
        return;
    // A whole row's step keeps the search in the point's column. Landing and usable are cleared
    // first, so a search that reaches the grid's edge leaves the point unusable. If the next two
    // cells below a downward point are free, the landing is cell + 2 × HEX_COLUMNS; a cell between
    // them that is not free is skipped, and the landing moves one row further.
    i32 step = point->direction ? HEX_COLUMNS : -HEX_COLUMNS;
    i32 found = 0;
    point->usable = 0;
    point->landing = -1;
    for (i32 cell = point->cell + step; cell >= 0 && cell < HEX_CELLS; cell += step)
        if (AboHex_IsFreeCell(cell) && ++found == 2) {
            point->landing = cell;
            point->usable = 1;
            break;
        }
    // An inactive point's sprite is -1, for which no sprite is found and nothing changes.
    if (BattleSprite* sprite = AboLay_Sprite(0, point->sprite))
        sprite->frame = point->usable ? UsableAnim : UnusableAnim;
}

void AboJump_UpdateAll()
{
    for (i32 i = 0; i < JumpPointCount; ++i)
        if (JumpPoints[i].sprite >= 0)
            AboJump_Update(i);
    // Bounded by tries, not by successes: a full sprite list activates none.
    for (i32 tries = 0; ActiveJumpPoints < JUMP_ACTIVE_MAX && tries < JUMP_ACTIVE_MAX; ++tries) {
        i32 pick = AboJump_PickInactive();
        if (pick < 0)
            break;
        AboJump_Activate(pick);
    }
}

// Up to ten draws for an inactive point on one side of the middle cell.
static i32 TryHalf(bool upper)
{
    for (i32 k = 0; k < JUMP_PICK_TRIES; ++k) {
        i32 index = Util_Random(JumpPointCount);
        const JumpPoint& point = JumpPoints[index];
        // A point on cell HEX_UPPER_CELLS itself matches neither half, so it is never picked here.
        bool inHalf = upper ? point.cell < HEX_UPPER_CELLS : point.cell > HEX_UPPER_CELLS;
        if (point.sprite < 0 && inHalf)
            return index;
    }
    return -1;
}

i32 AboJump_PickInactive()
{
    if (JumpPointCount <= 0)
        return -1;
    i32 upper = 0, lower = 0;
    for (i32 i = 0; i < JumpPointCount; ++i)
        if (JumpPoints[i].sprite >= 0)
            (JumpPoints[i].cell < HEX_UPPER_CELLS ? upper : lower) += 1;
    // The half with fewer shown points is tried first, and ties go to the lower half: with 1 shown
    // above and 3 below, the upper half is tried first.
    bool upperFirst = upper < lower;
    i32 pick = TryHalf(upperFirst);
    return pick >= 0 ? pick : TryHalf(!upperFirst);
}

void AboJump_FreeAnims()
{
    if (UsableAnim)
        Anm_Free(&UsableAnim);
    if (UnusableAnim)
        Anm_Free(&UnusableAnim);
}

void AboJump_FreePool()
{
    for (i32 i = 0; i < JumpPointCount; ++i) {
        // RemoveSprite ignores the -1 of inactive points, so every created slot can be passed to
        // it.
        AboLay_RemoveSprite(0, JumpPoints[i].sprite);
        if (HexCells && JumpPoints[i].cell >= 0)
            HexCells[JumpPoints[i].cell].jumpPoint = -1;
    }
    AboJump_CreatePool();
}
