/*
 * Runs each boarding fighter as a state machine: every state has an enter, an animate and a think,
 * kept in FighterStateTable and indexed by the FS_ state. Each tick the animate runs; while it
 * answers 1 the man is still busy, and when it answers 0 the think chooses the next state through
 * AboFighter_EnterState. Path planning is capped per tick, and PathStartFighter makes the next
 * tick's round begin with the last man who searched. Damage, death counting, the local leader's
 * regeneration and the blinking palettes are also handled here. The computer's group thinks run
 * after the men in the battle tick, but not in the preparation tick.
 */
#include "boarding/abofighterstate.h"

#include "boarding/aboai.h"
#include "boarding/abobattle.h"
#include "boarding/abofighter.h"
#include "boarding/abohex.h"
#include "boarding/abojump.h"
#include "boarding/abolay.h"
#include "boarding/abomark.h"
#include "boarding/abopanel.h"
#include "boarding/abopath.h"
#include "boarding/abosel.h"
#include "boarding/abosmoke.h"
#include "campaign/reput.h"
#include "engine/anm.h"
#include "engine/util.h"
#include "platform/sysclock.h"
#include "sound/sndevent.h"

// Filled on first need by AboFighter_InitStateTable whenever an enter or animate pointer is found
// empty, so no explicit set-up call is required.
FighterStateOps FighterStateTable[FS_STATES];
// Battle ticks counted toward RegenFrames; set back to 0 each time the leader regenerates.
i32 RegenCounter = 0;
// Clock time of the last kill shout, so shouts come at least SHOUT_INTERVAL_MS apart.
u32 LastShoutTime = 0;

// FLYING_LIST is the sprite list used for a man in the air during a rope swing; men on the deck
// are drawn from list 1.
enum : i32 { KIND_VESPAROE = 0, KIND_LIEUTENANT_VESPAROE = 2, KIND_MATELOT = 3, KIND_GOUVERNEUR = 4,
             ROLE_SAILOR = 0, ROLE_OFFICER = 1, ROLE_LEADER = 2, FLYING_LIST = 3 };

// Set by the dead state's think once it has deleted its fighter, so the
// tick does not touch the record again.
static bool DeletedByThink = false;

static Fighter* F(i32 index)
{
    return AboFighter_Get(index);
}

// Callers treat a negative cell as a man off the grid.
static i32 CellOf(const Fighter* f)
{
    return AboHex_CellIndex(f->column, f->row);
}

// A kind outside 0..7 reads as a record with every value zero, so such a man has no gun range, no
// guard ray and deals no damage.
static const FighterKind& KindOf(const Fighter* f)
{
    static const FighterKind none = {};
    return f->kind >= 0 && f->kind < FIGHTER_KINDS ? FighterKinds[f->kind] : none;
}

bool AboFighter_IsLocal(const Fighter* f)
{
    return f->nation == SideLocal.nation;
}

// The used-list check is needed because a freed record can still carry a live-looking state.
bool AboFighter_IsAlive(i32 index)
{
    Fighter* f = F(index);
    return f && f->state != FS_DEAD && AboFighter_InUse(index);
}

// ---------------------------------------------------------------------------
// Pictures

// Frames of one direction; an empty slot counts one, so its states end.
static i32 PerDirection(const Fighter* f, i32 slot)
{
    return AboFighter_FramesPerDirection(f, slot);
}

// The walk uses all eight facings directly and aiming uses the 12-step aim (out of range reads as
// 0). The rope slots have only two directions (1 down, 0 otherwise). Every other slot maps the
// facing through HexDirections.
static i32 DirectionIn(const Fighter* f, i32 slot)
{
    switch (slot) {
    case ANIM_MARCHE:
        return f->facing & 7;
    case ANIM_EN_JOUE:
    case ANIM_TIR:
        return f->aim >= 0 && f->aim < 12 ? f->aim : 0;
    case ANIM_ELAN:
    case ANIM_SAUT:
    case ANIM_ATTERRISSAGE:
        return f->facing == 1 ? 1 : 0;
    default:
        return HexDirections[f->facing & 7].spriteDirection;
    }
}

// Clamps the frame into the slot's range; with 5 frames per direction, frame 7 shows frame 4 and
// frame -1 shows frame 0.
static AnmFrame* PictureOf(const Fighter* f, i32 slot)
{
    i32 per = PerDirection(f, slot);
    i32 frame = f->frame < 0 ? 0 : f->frame >= per ? per - 1 : f->frame;
    return AboFighter_SlotFrame(f, slot, DirectionIn(f, slot), frame);
}

// Does nothing when the man has no sprite in list 1.
static void Show(Fighter* f, i32 slot)
{
    if (BattleSprite* s = AboLay_Sprite(1, f->sprite))
        s->frame = PictureOf(f, slot);
}

static void ShowFlying(Fighter* f, i32 slot)
{
    if (BattleSprite* s = AboLay_Sprite(FLYING_LIST, f->flyingSprite))
        s->frame = PictureOf(f, slot);
}

// Snaps the deck sprite onto its cell's pixel, which ends any drift from the per-frame walk steps.
static void PutOnCellPixel(Fighter* f)
{
    if (BattleSprite* s = AboLay_Sprite(1, f->sprite))
        AboHex_CellToPixel(f->column, f->row, &s->x, &s->y);
}

// ---------------------------------------------------------------------------
// Small steps

static i32 FrontCell(const Fighter* f)
{
    // The neighbouring cell in the facing direction, or -1 when the man is off the grid.
    i32 c = CellOf(f);
    return c < 0 ? -1 : AboHex_Step(c, f->facing & 7);
}

static i32 OccupantOf(i32 cell)
{
    // -1 for a negative cell or when there is no grid.
    return cell >= 0 && HexCells ? HexCells[cell].occupant : -1;
}

static bool Enemies(const Fighter* a, const Fighter* b)
{
    // Sides are told apart only by nation.
    return a->nation != b->nation;
}

// Percent roll: with swordChance 60, a roll below 60 picks the hitting stroke and any other roll
// picks the miss. The damage itself is dealt later, by the hit's think.
static void Stroke(i32 index)
{
    Fighter* f = F(index);
    AboFighter_EnterState(index, Util_Random(100) < KindOf(f).swordChance ? FS_STROKE_HIT
                                                                           : FS_STROKE_MISS);
}

// Replaces whatever order was held with a move and plans it at once.
static void OrderMoveTo(i32 index, i32 column, i32 row)
{
    Fighter* f = F(index);
    f->order = ORDER_MOVE;
    f->orderColumn = column;
    f->orderRow = row;
    AboFighter_StartMove(index);
}

// Keeps the current order and only re-aims the walk at the target's present cell.
static void Chase(i32 index, const Fighter* t)
{
    Fighter* f = F(index);
    f->orderColumn = t->column;
    f->orderRow = t->row;
    AboFighter_StartMove(index);
}

// Also true for a target index that has no record or has been freed.
static bool TargetDead(const Fighter* f)
{
    return !AboFighter_IsAlive(f->target);
}

// ---------------------------------------------------------------------------
// Predicates

static i32 TurnToNeighbour(Fighter* f, const Fighter* t)
{
    // Always 1, so the adjacency predicates can return it as their answer.
    f->facing = AboHex_DirectionTo(f->column, f->row, t->column, t->row);
    return 1;
}

// Picks the first enemy in ring 1, in the order AboHex_FightersAround lists them, and turns to
// face it; the fighter's target is left as it was.
i32 AboFighter_AdjacentEnemy(Fighter* f)
{
    i32 n = AboHex_FightersAround(f->column, f->row, 1);
    for (i32 i = 0; i < n; ++i) {
        Fighter* o = F(FightersAroundList[i]);
        if (o && Enemies(f, o))
            return TurnToNeighbour(f, o);
    }
    return 0;
}

i32 AboFighter_AdjacentTo(Fighter* f, i32 target)
{
    i32 n = AboHex_FightersAround(f->column, f->row, 1);
    for (i32 i = 0; i < n; ++i)
        if (FightersAroundList[i] == target)
            return TurnToNeighbour(f, F(target));
    return 0;
}

// Facing and the 12-step aim are both worked out from pixel positions, not from cells.
static void TurnToward(Fighter* f, const Fighter* t)
{
    i32 x0, y0, x1, y1;
    AboHex_CellToPixel(f->column, f->row, &x0, &y0);
    AboHex_CellToPixel(t->column, t->row, &x1, &y1);
    f->facing = AboPath_Direction(x0, y0, x1, y1);
    f->aim = AboPath_AimDirection(x0, y0, x1, y1);
}

// First enemy within the kind's gun range becomes the target; his cell is recorded and the shooter
// turns toward him. A kind with range 0 searches ring 0.
i32 AboFighter_FindShotTarget(Fighter* f)
{
    i32 n = AboHex_FightersAround(f->column, f->row, KindOf(f).gunRange);
    for (i32 i = 0; i < n; ++i) {
        Fighter* o = F(FightersAroundList[i]);
        if (o && Enemies(f, o)) {
            TurnToward(f, o);
            f->target = FightersAroundList[i];
            f->targetColumn = o->column;
            f->targetRow = o->row;
            return 1;
        }
    }
    return 0;
}

// Same ring search as above, but for one given target; turns toward it when it is found.
i32 AboFighter_InRange(Fighter* f, i32 target)
{
    i32 n = AboHex_FightersAround(f->column, f->row, KindOf(f).gunRange);
    for (i32 i = 0; i < n; ++i)
        if (FightersAroundList[i] == target) {
            TurnToward(f, F(target));
            return 1;
        }
    return 0;
}

// Only enemies whose state number falls between FS_GUARD_UP and FS_LANDING count as threats here.
// A dead defender never reacts.
i32 AboFighter_DefenceTarget(const Fighter* f, i32 radius)
{
    if (f->state == FS_DEAD)
        return -1;
    i32 n = AboHex_FightersAround(f->column, f->row, radius);
    for (i32 i = 0; i < n; ++i) {
        const Fighter* o = F(FightersAroundList[i]);
        if (o && Enemies(f, o) && o->state >= FS_GUARD_UP && o->state <= FS_LANDING)
            return FightersAroundList[i];
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Orders and waiting

void AboFighter_Wait(i32 index, i32 ticks)
{
    Fighter* f = F(index);
    // retries -1 means no count is running. The first wait sets the budget: with pathLength 6 and
    // pathIndex 2, 3 cells remain, so the near budget is used.
    if (f->retries == -1) {
        i32 remaining = f->pathLength - f->pathIndex - 1;
        f->retries = remaining >= 1 && remaining <= 4 ? FIGHTER_WAIT_RETRIES_NEAR
                                                      : FIGHTER_WAIT_RETRIES;
    }
    // When the count runs out the order is dropped, unless the man is heading for a rope; such a
    // man keeps waiting however long it takes.
    f->retries -= 1;
    if (f->retries < 0 && f->targetJump == -1) {
        // Given up: a fighter heading for a rope never does.
        f->retries = -1;
        f->order = f->savedOrder = f->wait = 0;
    } else {
        // On a repeated wait the order is already parked, so savedOrder is not overwritten with
        // ORDER_NONE.
        if (f->order != ORDER_NONE)
            f->savedOrder = f->order;
        f->order = ORDER_NONE;
        // The idle think counts this down and brings the parked order back; Wait(index, 1) resumes
        // it on the very next tick.
        f->wait = ticks;
    }
    AboFighter_EnterState(index, FS_IDLE);
}

// Compares only the position with the order cell. An attack order survives arrival; only a move
// order is cleared.
i32 AboFighter_Arrived(i32 index)
{
    Fighter* f = F(index);
    if (f->column != f->orderColumn || f->row != f->orderRow)
        return 0;
    if (f->order == ORDER_MOVE)
        f->order = ORDER_NONE;
    f->savedOrder = 0;
    AboFighter_EnterState(index, FS_IDLE);
    return 1;
}

// PathSearchesThisTick is reset by RunFighters at the start of every round.
static bool BudgetSpent()
{
    return PathSearchesThisTick >= ReputSettings.maxPathfindersPerFrame;
}

// The searcher becomes next tick's first fighter, so men held back by the cap get their turn early
// in the following round.
static void CountSearch(i32 index)
{
    PathSearchesThisTick += 1;
    PathStartFighter = index;
}

// Automatic orders, such as the local men's defence, are given up once their plan reaches
// FIGHTER_AUTO_PATH_MAX cells; ordered moves are never dropped this way.
static bool DropLongAutomatic(i32 index)
{
    Fighter* f = F(index);
    if (!f->autoOrder || f->pathLength < FIGHTER_AUTO_PATH_MAX)
        return false;
    f->order = f->savedOrder = f->autoOrder = 0;
    AboFighter_EnterState(index, FS_IDLE);
    return true;
}

// Over the cap the man waits one tick with his order parked, and the idle think tries again. A
// plan answering 1 with no cells means he already stands there, so the order ends. A failed plan
// or first step waits FIGHTER_BLOCKED_WAIT.
void AboFighter_StartMove(i32 index)
{
    Fighter* f = F(index);
    f->replanMove = 0;
    if (BudgetSpent()) {
        AboFighter_Wait(index, 1);
        return;
    }
    CountSearch(index);
    if (AboPath_Plan(f) == 1) {
        if (DropLongAutomatic(index))
            return;
        if (f->pathLength == 0) {
            f->order = f->savedOrder = 0;
            AboFighter_EnterState(index, FS_IDLE);
            return;
        }
        if (AboPath_Advance(f)) {
            AboFighter_EnterState(index, FS_WALK);
            return;
        }
    }
    AboFighter_Wait(index, FIGHTER_BLOCKED_WAIT);
}

// Answers 1 when the caller should enter the walk state. The next cell of the old path is tried
// before any replanning; the cap is charged even when that cell is free.
i32 AboFighter_ContinueMove(i32 index)
{
    Fighter* f = F(index);
    if (BudgetSpent()) {
        AboFighter_Wait(index, 1);
        return 0;
    }
    CountSearch(index);
    i32 next = AboPath_Peek(f);
    if (next >= 0) {
        const HexCell& cell = HexCells[f->path.cells[next]];
        // Walkable and without a sprite means the cell is free to take.
        if (cell.walkable && !cell.sprite) {
            f->pathIndex = next;
            return 1;
        }
        const Fighter* o = F(cell.occupant);
        // A man still walking through the cell will probably leave it, so this one waits rather
        // than planning a detour.
        if (cell.occupant >= 0 && o && o->state == FS_WALK) {
            AboFighter_Wait(index, FIGHTER_BLOCKED_WAIT);
            return 0;
        }
    }
    if (AboPath_Plan(f) == 1) {
        // A fresh plan starts a fresh retry count.
        f->retries = -1;
        if (DropLongAutomatic(index))
            return 0;
        if (f->pathLength > 0 && AboPath_Advance(f))
            return 1;
    }
    AboFighter_Wait(index, FIGHTER_BLOCKED_WAIT);
    return 0;
}

// ---------------------------------------------------------------------------
// Thinks

// The rope under the fighter when it is the one he was sent to: 1 when the
// check decided (a swing started, or the rope cannot be used).
static bool JumpCheck(i32 index)
{
    // Acts only on the rope this man was sent to, and only when he can jump. It answers true even
    // when the rope is unusable; he then stays idle and checks again every think until it frees.
    Fighter* f = F(index);
    i32 c = CellOf(f);
    if (!f->jumpCapable || c < 0 || f->targetJump < 0 || HexCells[c].jumpPoint != f->targetJump)
        return false;
    AboJump_Update(f->targetJump);
    if (JumpPoints[f->targetJump].usable)
        AboFighter_EnterState(index, FS_SWING_START);
    return true;
}

// Sets up an attack the local man gave himself. pathLength 0 and replanAttack 1 make the walk plan
// afresh, and autoOrder lets a plan that is too long be dropped. The next idle think starts the
// attack itself.
static void Defend(i32 index, i32 target)
{
    Fighter* f = F(index);
    const Fighter* t = F(target);
    f->target = target;
    f->targetColumn = f->orderColumn = t->column;
    f->targetRow = f->orderRow = t->row;
    f->order = ORDER_ATTACK;
    f->savedOrder = 0;
    f->replanAttack = 1;
    f->targetJump = -1;
    f->retries = -1;
    f->pathLength = 0;
    f->autoOrder = 1;
}

// The first six steps of the idle think; true when one of them acted.
static bool IdleDecides(i32 index)
{
    Fighter* f = F(index);
    if (JumpCheck(index))
        return true;
    // Steps in priority order: rope, move order, attack order, a fight with no order, a parked
    // order's countdown, and then the local defence.
    if (f->order == ORDER_MOVE) {
        AboFighter_StartMove(index);
        return true;
    }
    if (f->order == ORDER_ATTACK) {
        Fighter* t = F(f->target);
        // With the target dead or gone, the attack becomes a move to where he lay, or to his last
        // known cell when his record no longer exists.
        if (!t || TargetDead(f)) {
            if (t)
                OrderMoveTo(index, t->column, t->row);
            else
                OrderMoveTo(index, f->targetColumn, f->targetRow);
        } else if (f->shots <= 0) {
            // Out of shots, the fight is by sword only, so the man must stand next to the target.
            if (AboFighter_AdjacentTo(f, f->target))
                AboFighter_EnterState(index, FS_GUARD_UP);
            else
                Chase(index, t);
        } else if (!AboFighter_InRange(f, f->target)) {
            Chase(index, t);
        } else {
            // A target standing next to the man is fought with the sword even when he still has
            // shots.
            AboFighter_EnterState(index,
                                  AboFighter_AdjacentTo(f, f->target) ? FS_GUARD_UP : FS_AIM);
        }
        return true;
    }
    // With no order, a man out of shots reacts only to adjacent enemies; a man with shots takes
    // the first enemy in gun range.
    if (f->shots <= 0) {
        if (AboFighter_AdjacentEnemy(f)) {
            AboFighter_EnterState(index, FS_GUARD_UP);
            return true;
        }
    } else if (AboFighter_FindShotTarget(f)) {
        AboFighter_EnterState(index,
                              AboFighter_AdjacentTo(f, f->target) ? FS_GUARD_UP : FS_AIM);
        return true;
    }
    // The countdown keeps the man from fidgeting. If ContinueMove fails, it parks the order again
    // through Wait.
    if (f->savedOrder != 0) {
        f->wait -= 1;
        if (f->wait < 1) {
            f->order = f->savedOrder;
            f->savedOrder = 0;
            f->wait = 0;
            if (AboFighter_ContinueMove(index))
                AboFighter_EnterState(index, FS_WALK);
        }
        return true;
    }
    // Only local men defend on their own, against threats within their kind's guard ray.
    if (AboFighter_IsLocal(f)) {
        i32 t = AboFighter_DefenceTarget(f, KindOf(f).guardRay);
        if (t >= 0) {
            Defend(index, t);
            return true;
        }
    }
    return false;
}

static void ThinkIdle(i32 index)
{
    if (IdleDecides(index))
        return;
    Fighter* f = F(index);
    f->idleTimer -= 1;
    // EnterIdle set this to (Util_Random(3) + 7) × FIGHTER_IDLE_TICKS thinks; the idle state
    // thinks every tick because AnimateNothing always answers 0.
    if (f->idleTimer <= 0)
        AboFighter_EnterState(index, Util_Random(2) == 0 ? FS_IDLE1 : FS_IDLE2);
}

// The idle loops still make every idle decision each tick, so a fidget never delays a reaction.
// When the loop wraps to frame 0, the man goes back to FS_IDLE, which restarts the timer.
static void ThinkIdleLoop(i32 index)
{
    if (IdleDecides(index))
        return;
    if (F(index)->frame == 0)
        AboFighter_EnterState(index, FS_IDLE);
}

// Walks on along the path, or plans again when the next cell is taken.
static void WalkOn(i32 index)
{
    // Takes the next cell of the existing path first; ContinueMove is tried only when that fails.
    Fighter* f = F(index);
    if (AboPath_Advance(f))
        AboFighter_EnterState(index, FS_WALK);
    else if (AboFighter_ContinueMove(index))
        AboFighter_EnterState(index, FS_WALK);
}

// Runs once each step is done, because AnimateWalk answers 0 only at the end of its frames.
static void ThinkWalk(i32 index)
{
    Fighter* f = F(index);
    if (f->facing == HEX_E)
        f->facing = HEX_NE;
    else if (f->facing == HEX_W)
        f->facing = HEX_NW;
    if (f->order == ORDER_ATTACK) {
        Fighter* t = F(f->target);
        // A dead target turns the attack into a plain move to his cell.
        if (!t || TargetDead(f)) {
            f->replanAttack = 0;
            if (t)
                OrderMoveTo(index, t->column, t->row);
            else
                OrderMoveTo(index, f->targetColumn, f->targetRow);
            return;
        }
        if (f->shots <= 0) {
            if (AboFighter_AdjacentTo(f, f->target)) {
                AboFighter_EnterState(index, FS_GUARD_UP);
                return;
            }
        } else if (AboFighter_InRange(f, f->target)) {
            AboFighter_EnterState(index,
                                  AboFighter_AdjacentTo(f, f->target) ? FS_GUARD_UP : FS_AIM);
            return;
        }
        // The target has not moved since the last plan. Without a replan request the man keeps to
        // his path; replanAttack forces one chase first.
        if (t->column == f->targetColumn && t->row == f->targetRow) {
            if (f->replanAttack == 0) {
                if (!AboFighter_Arrived(index))
                    WalkOn(index);
            } else {
                f->replanAttack = 0;
                Chase(index, t);
            }
        } else {
            // The target moved, so his new cell is remembered and the chase is planned again.
            f->targetColumn = t->column;
            f->targetRow = t->row;
            Chase(index, t);
        }
        return;
    }
    if (f->order == ORDER_MOVE) {
        // replanMove asks for a new plan from where the man now stands.
        if (f->replanMove) {
            AboFighter_StartMove(index);
        } else if (AboFighter_Arrived(index)) {
            // Arriving anywhere but at the rope he was sent to ends the rope errand.
            if (!JumpCheck(index))
                f->targetJump = -1;
        } else {
            WalkOn(index);
        }
        return;
    }
    AboFighter_EnterState(index, FS_IDLE);
}

// Runs when the guard is fully raised and again after every sword stroke, so one fight is a chain
// of strokes until this think lowers the guard.
static void ThinkGuard(i32 index)
{
    Fighter* f = F(index);
    if (f->order == ORDER_MOVE) {
        AboFighter_EnterState(index, FS_GUARD_DOWN);
        return;
    }
    i32 o = OccupantOf(FrontCell(f));
    // Under an attack order, only the ordered target is struck; AdjacentTo also turns the man
    // toward him, so the next stroke meets the right cell.
    if (f->order == ORDER_ATTACK) {
        if (TargetDead(f)) {
            f->order = ORDER_NONE;
            AboFighter_EnterState(index, FS_GUARD_DOWN);
        } else if (o != f->target && !AboFighter_AdjacentTo(f, f->target)) {
            AboFighter_EnterState(index, FS_GUARD_DOWN);
        } else {
            Stroke(index);
        }
        return;
    }
    const Fighter* of = F(o);
    // Without an order, a living enemy in front is struck; otherwise any adjacent enemy is looked
    // for, and the man turns to face him.
    bool foe = o >= 0 && of && of->state != FS_DEAD && Enemies(f, of);
    if (!foe && !AboFighter_AdjacentEnemy(f))
        AboFighter_EnterState(index, FS_GUARD_DOWN);
    else
        Stroke(index);
}

static void ThinkStrokeHit(i32 index)
{
    Fighter* f = F(index);
    // Damage is applied at the end of the hitting animation, to whoever stands in the front cell
    // at that moment.
    i32 o = OccupantOf(FrontCell(f));
    if (o >= 0)
        AboFighter_Damage(o, KindOf(f).swordDamage, index);
    ThinkGuard(index);
}

// Runs when the gun is fully raised. A target that has come next to the man makes him lower the
// gun; the idle think then switches him to the sword.
static void ThinkAim(i32 index)
{
    Fighter* f = F(index);
    if (f->order == ORDER_MOVE) {
        AboFighter_EnterState(index, FS_LOWER);
        return;
    }
    if (f->order == ORDER_ATTACK) {
        if (TargetDead(f)) {
            f->order = ORDER_NONE;
            AboFighter_EnterState(index, FS_LOWER);
            return;
        }
        if (!AboFighter_InRange(f, f->target)) {
            AboFighter_EnterState(index, FS_LOWER);
            return;
        }
    } else if (!AboFighter_FindShotTarget(f)) {
        AboFighter_EnterState(index, FS_LOWER);
        return;
    }
    AboFighter_EnterState(index, AboFighter_AdjacentTo(f, f->target) ? FS_LOWER : FS_SHOT);
}

// Runs after the shot animation and its smoke. One shot is spent and the reload counter is set to
// the kind's reload ticks.
static void ThinkShot(i32 index)
{
    Fighter* f = F(index);
    f->shots -= 1;
    f->reload = KindOf(f).reload;
    if (f->target >= 0)
        AboFighter_Damage(f->target, KindOf(f).gunDamage, index);
    AboFighter_EnterState(index, FS_LOWER);
}

// Reloading plays one animation in three parts: part 1 ends at frame 4, part 2 at frame 8, part 3
// at the last frame. A move order skips straight to the last part, and an attack order holds the
// man in this part.
static void ThinkReload1(i32 index)
{
    Fighter* f = F(index);
    if (f->order == ORDER_MOVE)
        AboFighter_EnterState(index, FS_RELOAD3);
    else if (f->order != ORDER_ATTACK)
        AboFighter_EnterState(index, FS_RELOAD2);
}

static void ThinkReload2(i32 index)
{
    Fighter* f = F(index);
    // Counts the reload ticks down while the middle part holds; with no order the man goes idle
    // before the count ends.
    f->reload -= 1;
    if (f->reload < 1 || f->order == ORDER_MOVE)
        AboFighter_EnterState(index, FS_RELOAD3);
    else if (f->order != ORDER_ATTACK)
        AboFighter_EnterState(index, FS_IDLE);
}

static void ThinkReload3(i32 index)
{
    Fighter* f = F(index);
    // At the end of the reload a move order is planned at once.
    if (f->order == ORDER_MOVE)
        AboFighter_StartMove(index);
    else if (f->order != ORDER_ATTACK)
        AboFighter_EnterState(index, FS_IDLE);
}

static void ThinkLanding(i32 index)
{
    Fighter* f = F(index);
    // After landing, the man steps off the landing cell to the first free walkable neighbour,
    // trying SW, NW, SE and NE in that order.
    static const i32 order[4] = {HEX_SW, HEX_NW, HEX_SE, HEX_NE};
    i32 c = CellOf(f);
    for (i32 dir : order) {
        i32 n = c < 0 ? -1 : AboHex_Step(c, dir);
        if (n < 0 || !HexCells[n].walkable || HexCells[n].sprite)
            continue;
        // The one-cell path is written directly, so no search is charged; if the buffer cannot
        // hold one cell, the man stays idle on the landing.
        if (!AboPath_Reserve(f, 1))
            break;
        f->order = ORDER_MOVE;
        // A cell index splits into column n % HEX_COLUMNS and row n / HEX_COLUMNS.
        f->orderColumn = n % HEX_COLUMNS;
        f->orderRow = n / HEX_COLUMNS;
        f->savedOrder = 0;
        f->targetJump = -1;
        f->retries = -1;
        f->path.cells[0] = static_cast<u16>(n);
        f->pathLength = 1;
        f->pathIndex = 0;
        f->autoOrder = 0;
        AboFighter_EnterState(index, FS_WALK);
        return;
    }
    AboFighter_EnterState(index, FS_IDLE);
}

static void ThinkDead(i32 index)
{
    // The record is gone after this; the flag stops RunFighters from reading it again.
    AboFighter_Delete(index);
    DeletedByThink = true;
}

static void ThinkToIdle(i32 index)
{
    AboFighter_EnterState(index, FS_IDLE);
}

static void ThinkToSwing(i32 index)
{
    AboFighter_EnterState(index, FS_SWING);
}

static void ThinkToLanding(i32 index)
{
    AboFighter_EnterState(index, FS_LANDING);
}

// ---------------------------------------------------------------------------
// Enters and animations

static void SetState(Fighter* f, i32 state, i32 frame)
{
    f->state = state;
    f->frame = frame;
}

static void EnterIdle(i32 index)
{
    Fighter* f = F(index);
    SetState(f, FS_IDLE, 0);
    Show(f, ANIM_ATTENTE1);
    // Gives between 7 and 9 units of FIGHTER_IDLE_TICKS before the next fidget.
    f->idleTimer = (Util_Random(3) + 7) * FIGHTER_IDLE_TICKS;
}

// Answers 0 every tick, so the state's think runs every tick.
static i32 AnimateNothing(i32)
{
    return 0;
}

// Forward through the slot's frames, wrapping; every tick is the end.
static i32 AnimateLoop(i32 index, i32 slot)
{
    // Also answers 0 every tick, so looping states think on each tick as well.
    Fighter* f = F(index);
    f->frame += 1;
    if (f->frame >= PerDirection(f, slot))
        f->frame = 0;
    Show(f, slot);
    return 0;
}

// Forward to the last frame, which stays.
static i32 AnimateUp(i32 index, i32 slot)
{
    // With 6 frames per direction, the man climbs to frame 5 and answers 1; on the next tick he
    // stays at 5 and answers 0, so the think runs once the pose is held.
    Fighter* f = F(index);
    i32 last = PerDirection(f, slot) - 1;
    if (f->frame + 1 > last) {
        f->frame = last;
        Show(f, slot);
        return 0;
    }
    f->frame += 1;
    Show(f, slot);
    return 1;
}

// Back to frame 0, which stays.
static i32 AnimateDown(i32 index, i32 slot)
{
    // Counterpart of AnimateUp: it answers 0 only on the tick after frame 0 is reached.
    Fighter* f = F(index);
    if (f->frame - 1 < 0) {
        f->frame = 0;
        Show(f, slot);
        return 0;
    }
    f->frame -= 1;
    Show(f, slot);
    return 1;
}

// Forward once through; at the end back to frame 0 and done.
static i32 AnimateOnce(i32 index, i32 slot)
{
    // With 4 frames, frames 1, 2 and 3 answer 1; the next tick wraps to frame 0 and answers 0.
    Fighter* f = F(index);
    f->frame += 1;
    if (f->frame >= PerDirection(f, slot)) {
        f->frame = 0;
        Show(f, slot);
        return 0;
    }
    Show(f, slot);
    return 1;
}

// Entry with a starting frame. The three reload parts start at frames 0, 4 and 8, so together they
// play one reload animation through.
#define SLOT_STATE(NAME, STATE, SLOT, FRAME)                                                       \
    static void Enter##NAME(i32 index)                                                             \
    {                                                                                              \
        Fighter* f = F(index);                                                                     \
        SetState(f, STATE, FRAME);                                                                 \
        Show(f, SLOT);                                                                             \
    }

SLOT_STATE(Idle1, FS_IDLE1, ANIM_ATTENTE1, 0)
SLOT_STATE(Idle2, FS_IDLE2, ANIM_ATTENTE2, 0)
SLOT_STATE(GuardUp, FS_GUARD_UP, ANIM_GARDE, 0)
SLOT_STATE(StrokeMiss, FS_STROKE_MISS, ANIM_COUP_EPEE1, 0)
SLOT_STATE(StrokeHit, FS_STROKE_HIT, ANIM_COUP_EPEE2, 0)
SLOT_STATE(Aim, FS_AIM, ANIM_EN_JOUE, 0)
SLOT_STATE(Reload1, FS_RELOAD1, ANIM_RECHARGE, 0)
SLOT_STATE(Reload2, FS_RELOAD2, ANIM_RECHARGE, 4)
SLOT_STATE(Reload3, FS_RELOAD3, ANIM_RECHARGE, 8)
#undef SLOT_STATE

static void EnterGuardDown(i32 index)
{
    Fighter* f = F(index);
    // Starts on the last guard frame so that AnimateDown plays the raise backwards.
    SetState(f, FS_GUARD_DOWN, PerDirection(f, ANIM_GARDE) - 1);
    Show(f, ANIM_GARDE);
}

static void EnterLower(i32 index)
{
    Fighter* f = F(index);
    // Starts on the last aiming frame, so the gun is lowered by playing the raise backwards.
    SetState(f, FS_LOWER, PerDirection(f, ANIM_EN_JOUE) - 1);
    Show(f, ANIM_EN_JOUE);
}

static void EnterShot(i32 index)
{
    Fighter* f = F(index);
    SetState(f, FS_SHOT, 0);
    Show(f, ANIM_TIR);
    // The leader's shot has its own effect number.
    SndEvent_PlayEffectAtCell(9, f->role == ROLE_LEADER ? 0 : 11, 0, f->column, f->row);
}

static i32 AnimateIdle1(i32 index) { return AnimateLoop(index, ANIM_ATTENTE1); }
static i32 AnimateIdle2(i32 index) { return AnimateLoop(index, ANIM_ATTENTE2); }
static i32 AnimateGuardUp(i32 index) { return AnimateUp(index, ANIM_GARDE); }
static i32 AnimateGuardDown(i32 index) { return AnimateDown(index, ANIM_GARDE); }
static i32 AnimateAim(i32 index) { return AnimateUp(index, ANIM_EN_JOUE); }
static i32 AnimateLower(i32 index) { return AnimateDown(index, ANIM_EN_JOUE); }
static i32 AnimateStrokeHit(i32 index) { return AnimateOnce(index, ANIM_COUP_EPEE2); }

// Plays nothing off the grid or against a friend. An empty front cell has its own effect, and the
// enemy sound depends on whether a governor or a pirate lieutenant is in the clash.
static void ClashSound(const Fighter* f)
{
    i32 front = FrontCell(f);
    const Fighter* o = F(OccupantOf(front));
    if (front < 0)
        return;
    if (OccupantOf(front) < 0 || !o) {
        SndEvent_PlayEffectAtCell(9, 6, 0, f->column, f->row);
        return;
    }
    if (!Enemies(f, o))
        return;
    auto pirateLieutenant = [](const Fighter* x) {
        return x->nation == NATION_INDEX_PIRATE && x->kind == KIND_LIEUTENANT_VESPAROE;
    };
    i32 b;
    if (f->kind == KIND_GOUVERNEUR)
        b = pirateLieutenant(o) ? 5 : 4;
    else if (pirateLieutenant(f) || pirateLieutenant(o))
        b = 3;
    else
        b = Util_Random(2) == 0 ? 2 : 1;
    SndEvent_PlayEffectAtCell(9, b, 0, f->column, f->row);
}

static i32 AnimateStrokeMiss(i32 index)
{
    Fighter* f = F(index);
    i32 busy = AnimateOnce(index, ANIM_COUP_EPEE1);
    // The clash is heard on the third frame from the end; with 8 frames that is frame 5.
    if (busy && f->frame == PerDirection(f, ANIM_COUP_EPEE1) - 3)
        ClashSound(f);
    return busy;
}

static i32 AnimateShot(i32 index)
{
    Fighter* f = F(index);
    if (AnimateOnce(index, ANIM_TIR))
        return 1;
    // Smoke rises once the shot animation has finished, in the aim direction.
    AboSmoke_Add(f->column, f->row, f->aim);
    return 0;
}

// Stops at frame end or at the last frame, whichever comes first. With 12 frames, part 1 answers 0
// on reaching frame 4; with only 3 frames it answers 0 at frame 2. Part 3's huge end means only
// the last frame stops it.
static i32 AnimateReloadTo(i32 index, i32 end)
{
    Fighter* f = F(index);
    f->frame += 1;
    i32 per = PerDirection(f, ANIM_RECHARGE);
    if (f->frame >= per)
        f->frame = per - 1;
    Show(f, ANIM_RECHARGE);
    return f->frame >= end || f->frame >= per - 1 ? 0 : 1;
}

static i32 AnimateReload1(i32 index) { return AnimateReloadTo(index, 4); }
static i32 AnimateReload2(i32 index) { return AnimateReloadTo(index, 8); }
static i32 AnimateReload3(i32 index) { return AnimateReloadTo(index, 1 << 30); }

// Walking: the man takes the next cell at once and his sprite follows it
// over the walk's frames.
static void EnterWalk(i32 index)
{
    Fighter* f = F(index);
    i32 old = CellOf(f);
    // A path already used up, or a man off the grid, falls back to idle instead of walking.
    if (f->pathIndex < 0 || f->pathIndex >= f->pathLength || old < 0) {
        EnterIdle(index);
        return;
    }
    i32 next = f->path.cells[f->pathIndex];
    HexCell& from = HexCells[old];
    HexCell& to = HexCells[next];
    // The old cell is cleared only if it still names this man, so a cell someone else holds is not
    // wiped.
    if (from.occupant == index) {
        from.occupant = -1;
        from.sprite = nullptr;
    }
    // The new cell is owned as soon as the step starts, which blocks others from it while the
    // sprite is still sliding there.
    to.occupant = index;
    to.sprite = AboLay_Sprite(1, f->sprite);
    f->facing = AboHex_DirectionTo(f->column, f->row, to.column, to.row);
    f->column = to.column;
    f->row = to.row;
    // pathIndex now points at the cell after this step.
    f->pathIndex += 1;
    SetState(f, FS_WALK, 0);
    Show(f, ANIM_MARCHE);
}

static i32 AnimateWalk(i32 index)
{
    Fighter* f = F(index);
    // The sprite moves by the direction's pixel step once per frame; at the last frame
    // PutOnCellPixel puts it exactly on the cell.
    BattleSprite* s = AboLay_Sprite(1, f->sprite);
    if (s) {
        s->x += HexDirections[f->facing & 7].stepX;
        s->y += HexDirections[f->facing & 7].stepY;
    }
    f->frame += 1;
    if (f->frame >= PerDirection(f, ANIM_MARCHE)) {
        f->frame = 0;
        PutOnCellPixel(f);
        Show(f, ANIM_MARCHE);
        return 0;
    }
    Show(f, ANIM_MARCHE);
    return 1;
}

// The swings on the ropes: start on the rope's cell, fly in list 3, land.
static void EnterSwingStart(i32 index)
{
    Fighter* f = F(index);
    i32 c = CellOf(f);
    i32 jp = c < 0 ? -1 : HexCells[c].jumpPoint;
    if (jp < 0 || jp >= JumpPointCount) {
        EnterIdle(index);
        return;
    }
    // The rope's direction 1 means a downward swing; anything else swings up.
    f->facing = JumpPoints[jp].direction == 1 ? 1 : 0;
    f->landingCell = JumpPoints[jp].landing;
    // The landing cell is made unwalkable while the swing lasts, so nobody walks onto it.
    if (f->landingCell >= 0 && f->landingCell < HEX_CELLS)
        HexCells[f->landingCell].walkable = 0;
    f->targetJump = -1;
    SetState(f, FS_SWING_START, 0);
    Show(f, ANIM_ELAN);
    SndEvent_PlayEffectAtCell(9, 7, 0, f->column, f->row);
}

static i32 AnimateSwingStart(i32 index)
{
    return AnimateOnce(index, ANIM_ELAN);
}

static bool Downward(const Fighter* f)
{
    return f->facing == 1;
}

static i32 LandingPixelY(const Fighter* f)
{
    i32 x, y;
    i32 l = f->landingCell;
    AboHex_CellToPixel(l % HEX_COLUMNS, l / HEX_COLUMNS, &x, &y);
    return y;
}

static void EnterSwing(i32 index)
{
    Fighter* f = F(index);
    i32 x, y;
    AboHex_CellToPixel(f->column, f->row, &x, &y);
    const BattleSprite* own = AboLay_Sprite(1, f->sprite);
    // The flying sprite starts 64 pixels beyond the deck pixel in the swing's direction, with the
    // same palette as the deck sprite.
    f->flyingSprite = AboLay_AddSprite(nullptr, FLYING_LIST, own ? own->palette : nullptr, x,
                                       Downward(f) ? y + 64 : y - 64);
    i32 c = CellOf(f);
    // The deck cell is released here, as the man leaves the deck.
    if (c >= 0 && HexCells[c].occupant == index) {
        HexCells[c].occupant = -1;
        HexCells[c].sprite = nullptr;
    }
    SetState(f, FS_SWING, 0);
    ShowFlying(f, ANIM_SAUT);
    if (f->enemyMarker != -1)
        AboMark_Remove(f);
    AboSel_Remove(f);
    SndEvent_PlayEffectAtCell(9, 8, 0, f->column, f->row);
}

// Loops the flight frames and moves FIGHTER_SWING_STEP pixels each tick. A downward swing with a
// landing at y 400 ends once y reaches 368 or more. With no flying sprite it ends at once.
static i32 AnimateSwing(i32 index)
{
    Fighter* f = F(index);
    f->frame += 1;
    if (f->frame >= PerDirection(f, ANIM_SAUT))
        f->frame = 0;
    ShowFlying(f, ANIM_SAUT);
    BattleSprite* s = AboLay_Sprite(FLYING_LIST, f->flyingSprite);
    if (!s)
        return 0;
    i32 land = LandingPixelY(f);
    if (Downward(f)) {
        s->y += FIGHTER_SWING_STEP;
        return s->y >= land - 32 ? 0 : 1;
    }
    s->y -= FIGHTER_SWING_STEP;
    return s->y <= land + 32 ? 0 : 1;
}

static void EnterLanding(i32 index)
{
    Fighter* f = F(index);
    SetState(f, FS_LANDING, 0);
    i32 l = f->landingCell;
    if (BattleSprite* s = AboLay_Sprite(FLYING_LIST, f->flyingSprite)) {
        // Places the flying sprite 32 pixels short of the landing pixel, on the side it came from.
        AboHex_CellToPixel(l % HEX_COLUMNS, l / HEX_COLUMNS, &s->x, &s->y);
        s->y += Downward(f) ? -32 : 32;
    }
    ShowFlying(f, ANIM_ATTERRISSAGE);
    SndEvent_PlayEffectAtCell(9, 12, 0, l % HEX_COLUMNS, l / HEX_COLUMNS);
}

static i32 AnimateLanding(i32 index)
{
    Fighter* f = F(index);
    f->frame += 1;
    if (f->frame < PerDirection(f, ANIM_ATTERRISSAGE)) {
        ShowFlying(f, ANIM_ATTERRISSAGE);
        return 1;
    }
    AboLay_RemoveSprite(FLYING_LIST, f->flyingSprite);
    f->flyingSprite = -1;
    i32 l = f->landingCell;
    // Takes the landing cell and makes it walkable again after the reservation made at swing
    // start.
    HexCell& cell = HexCells[l];
    cell.occupant = index;
    cell.sprite = AboLay_Sprite(1, f->sprite);
    cell.walkable = 1;
    f->column = cell.column;
    f->row = cell.row;
    PutOnCellPixel(f);
    f->frame = 0;
    // Downward is read before facing is replaced with a deck direction.
    f->facing = Downward(f) ? HEX_S : HEX_N;
    Show(f, ANIM_ATTENTE1);
    return 0;
}

static void EnterDead(i32 index)
{
    Fighter* f = F(index);
    // A man dying before he takes off gives back the landing he reserved.
    if (f->state == FS_SWING_START && f->landingCell >= 0 && f->landingCell < HEX_CELLS)
        HexCells[f->landingCell].walkable = 1;   // the landing it held is free again
    SetState(f, FS_DEAD, 0);
    f->selectable = 0;
    if (AboFighter_IsLocal(f))
        AboSel_Remove(f);
    else
        AboMark_Remove(f);
    // The body keeps its cell until ThinkDead deletes the record, and it is drawn with the death
    // frames using the sailor palette of its nation.
    if (BattleSprite* s = AboLay_Sprite(1, f->sprite)) {
        s->frame = AboFighter_DeathFrame(0);
        s->palette = AboFighter_LookPalette(KIND_MATELOT, f->nation, 0);
    }
    SndEvent_PlayEffectAtCell(9, 10, 0, f->column, f->row);
}

static i32 AnimateDead(i32 index)
{
    Fighter* f = F(index);
    f->frame += 1;
    // Only DeathFrames frames are played; the think then runs and deletes the man.
    if (f->frame >= DeathFrames)
        return 0;
    if (BattleSprite* s = AboLay_Sprite(1, f->sprite))
        s->frame = AboFighter_DeathFrame(f->frame);
    return 1;
}

void AboFighter_InitStateTable()
{
    // The entries are positional: entry i must be the FS_ state numbered i.
    const FighterStateOps table[FS_STATES] = {
        {EnterIdle, AnimateNothing, ThinkIdle},
        {EnterIdle1, AnimateIdle1, ThinkIdleLoop},
        {EnterIdle2, AnimateIdle2, ThinkIdleLoop},
        {EnterWalk, AnimateWalk, ThinkWalk},
        {EnterGuardUp, AnimateGuardUp, ThinkGuard},
        {EnterGuardDown, AnimateGuardDown, ThinkToIdle},
        {EnterStrokeMiss, AnimateStrokeMiss, ThinkGuard},
        {EnterStrokeHit, AnimateStrokeHit, ThinkStrokeHit},
        {EnterAim, AnimateAim, ThinkAim},
        {EnterLower, AnimateLower, ThinkToIdle},
        {EnterShot, AnimateShot, ThinkShot},
        {EnterReload1, AnimateReload1, ThinkReload1},
        {EnterReload2, AnimateReload2, ThinkReload2},
        {EnterReload3, AnimateReload3, ThinkReload3},
        {EnterSwingStart, AnimateSwingStart, ThinkToSwing},
        {EnterSwing, AnimateSwing, ThinkToLanding},
        {EnterLanding, AnimateLanding, ThinkLanding},
        {EnterDead, AnimateDead, ThinkDead},
    };
    for (i32 i = 0; i < FS_STATES; ++i)
        FighterStateTable[i] = table[i];
}

void AboFighter_EnterState(i32 index, i32 state)
{
    // Ignores an index with no record or a state outside the table.
    if (!F(index) || state < 0 || state >= FS_STATES)
        return;
    if (!FighterStateTable[state].enter)
        AboFighter_InitStateTable();
    FighterStateTable[state].enter(index);
}

// ---------------------------------------------------------------------------
// Damage

static BattleSide& SideOf(const Fighter* f)
{
    return AboFighter_IsLocal(f) ? SideLocal : SideOpp;
}

static void HurtSound(const Fighter* v)
{
    // Six of the eleven outcomes make a sound; the other five stay silent.
    switch (Util_Random(11)) {
    case 0: SndEvent_PlayEffectAtCell(9, 9, 0, v->column, v->row); break;
    case 1: SndEvent_PlayEffectAtCell(9, 13, 0, v->column, v->row); break;
    case 2: SndEvent_PlayVoiceAtCell(0, 1, 0, v->column, v->row); break;
    case 3: SndEvent_PlayVoiceAtCell(0, 2, 0, v->column, v->row); break;
    case 4: SndEvent_PlayVoiceAtCell(2, 1, 0, v->column, v->row); break;
    case 5: SndEvent_PlayVoiceAtCell(2, 2, 0, v->column, v->row); break;
    default: break;
    }
}

void AboFighter_Damage(i32 victim, i32 amount, i32 attacker)
{
    Fighter* v = F(victim);
    // Dead men, and men in the air over the sea, take no more harm.
    if (!v || !AboFighter_IsAlive(victim) || v->state == FS_SWING || v->state == FS_LANDING)
        return;
    v->hp -= amount;
    // A raiding computer group wakes on its first hit from a known attacker and turns on him;
    // later hits do not trigger this again.
    if (!AboFighter_IsLocal(v) && attacker >= 0 && v->group >= 0 && v->group < BattleGroupCount) {
        BattleGroup& g = BattleGroups[v->group];
        if (!g.engaged && !g.wipedOut && g.behaviour == GROUP_RAID) {
            g.engaged = 1;
            AboAi_GroupAttack(v->group, attacker);
        }
    }
    if (v->hp > 0) {
        HurtSound(v);
        if (v->role == ROLE_LEADER)
            AboPanel_Draw();
        // A wounded man without an enemy marker is given one.
        if (v->enemyMarker == -1)
            AboMark_Enemy(v, 1);
        return;
    }
    u32 now = SysClock_Now();
    // Unsigned subtraction keeps the interval check right even when the clock wraps.
    if (attacker >= 0 && attacker == SideLocal.leader && Util_Random(100) < 50 &&
        now - LastShoutTime >= SHOUT_INTERVAL_MS) {
        SndEvent_PlayVoice(3, Util_Random(2) == 0 ? 5 : 6, 0);
        LastShoutTime = now;
    }
    v->hp = 0;
    AboFighter_EnterState(victim, FS_DEAD);
    BattleSide& side = SideOf(v);
    // Leaders are counted only in alive, not in officers or sailors.
    side.alive -= 1;
    if (v->role == ROLE_OFFICER)
        side.officers -= 1;
    else if (v->role == ROLE_SAILOR)
        side.sailors -= 1;
    AboPanel_Draw();
}

// ---------------------------------------------------------------------------
// The tick

static i32 FirstFighter()
{
    // Starts from the last fighter who searched for a path, when he still lives; otherwise from
    // the head of the used list.
    if (AboFighter_IsAlive(PathStartFighter))
        return PathStartFighter;
    return FighterPool ? FighterPool->usedHead : -1;
}

static i32 NextInUse(i32 index)
{
    // Wraps to the head of the used list, so a round can start anywhere in the list and still
    // reach everyone.
    i32 next = Pool_GetLink(FighterPool, index).next;
    return next >= 0 ? next : FighterPool->usedHead;
}

// One turn of every fighter from the first; prep drops the group thinks
// and the bright blink. The answer tells whether a local man stood outside
// the local half at his turn.
static bool RunFighters(bool battle)
{
    bool crossed = false;
    if (!FighterPool)
        return false;
    i32 at = FirstFighter();
    PathSearchesThisTick = 0;
    // The number of turns is fixed at the start, so each man gets at most one turn even though the
    // list is circular.
    i32 turns = LiveFighters;
    for (i32 k = 0; k < turns && at >= 0; ++k) {
        // The next index is read before the turn, because a think may delete this record.
        i32 next = NextInUse(at);
        Fighter* f = F(at);
        i32 state = f->state >= 0 && f->state < FS_STATES ? f->state : FS_IDLE;
        DeletedByThink = false;
        if (!FighterStateTable[state].animate)
            AboFighter_InitStateTable();
        if (FighterStateTable[state].animate(at) == 0) {
            // The think is looked up by the state after animating, since an animate may change it.
            FighterStateTable[f->state].think(at);
            if (battle && !DeletedByThink && !AboFighter_IsLocal(f))
                AboAi_MemberThink(f);
        }
        if (DeletedByThink) {
            // A lone fighter deleted himself, so the round ends. If the next record was freed as
            // well, the round goes on from the list head.
            if (next == at)
                break;
            at = AboFighter_InUse(next) ? next : FighterPool->usedHead;
            continue;
        }
        if (AboFighter_IsLocal(f) && !AboAi_InPlayerHalf(CellOf(f)) && f->state != FS_DEAD)
            crossed = true;
        // In battle the palette alternates each tick: blink 4 turns bright, then normal at 2,
        // bright at 1, normal at 0. In preparation only the normal palette is restored when the
        // blink reaches 0.
        if (f->blink > 0) {
            i32 old = f->blink;
            f->blink -= 1;
            if (battle && f->blink > 0 && old % 2 == 0)
                AboFighter_SetBrightPalette(f);
            else if (battle || f->blink == 0)
                AboFighter_SetPalette(f);
        }
        at = next;
    }
    return crossed;
}

// Every RegenFrames battle ticks the local leader, if he is a Vesparoe, gains RegenHp up to pdv.
// With pdv 100, hp 95 and RegenHp 10 he reaches 100; an hp already above pdv, such as 105, is left
// unchanged.
static void Regenerate()
{
    RegenCounter += 1;
    if (RegenCounter < RegenFrames)
        return;
    RegenCounter = 0;
    Fighter* leader = F(SideLocal.leader);
    if (leader && AboFighter_IsAlive(SideLocal.leader) && leader->kind == KIND_VESPAROE) {
        i32 pdv = KindOf(leader).pdv;
        leader->hp = leader->hp + RegenHp > pdv ? (leader->hp > pdv ? leader->hp : pdv)
                                                : leader->hp + RegenHp;
        AboPanel_Draw();
    }
}

// Regeneration, then every fighter's turn, then the computer's group thinks.
void AboFighter_BattleTick()
{
    if (!FighterPool)
        return;
    Regenerate();
    RunFighters(true);
    AboAi_GroupTick();
}

// Answers 1 when some living local man stood outside the local half at his turn.
i32 AboFighter_PrepTick()
{
    return RunFighters(false) ? 1 : 0;
}
