// The battle's lines of the state dump, written while state 6 is current.
#include "game/statedump.h"

#include "boarding/abobattle.h"
#include "boarding/aboengage.h"
#include "boarding/abofighter.h"
#include "boarding/abojump.h"
#include "boarding/abosel.h"
#include "engine/state.h"

namespace {

void Word(DumpLine line, const char* word)
{
    line.out->push_back('\t');
    line.out->append(word);
}

void WriteSide(std::string* out, const char* who, const BattleSide& s)
{
    DumpLine line = Dump_Begin(out, "side");
    Word(line, who);
    for (i32 v : {s.kind, s.result, s.nation, s.fielded, s.alive, s.sailors, s.sailorKind,
                  s.officers, s.officerKind, s.leader, s.leaderKind})
        Dump_Int(line, v);
    Dump_End(line);
}

}  // namespace

// battle PHASE FRAMES TICKS SPEED COUNTDOWN CAMX CAMY ENGAGEMENT ESCALLOWED
// OPPMAYSURRENDER LOCALMAYSURRENDER LEADERKILLED MESSAGE; the two sides,
// local first; a fighter line per man of the pool and a jump line per rope.
void StateDump_WriteBattle(std::string* out)
{
    if (State_GetCurrent() != 6)
        return;
    DumpLine line = Dump_Begin(out, "battle");
    Word(line, AboBattle_PhaseName());
    for (i64 v : {i64{BattleFrames}, i64{BattleTicks}, i64{BattleSpeed}, i64{BattleCountdown},
                  i64{BattleCamX}, i64{BattleCamY}, i64{BattleEngIdx}, i64{EscAllowed},
                  i64{OppMaySurrender}, i64{LocalMaySurrender}, i64{LeaderKilled}})
        Dump_Int(line, v);
    const char* message = AboBattle_MessageName();
    Word(line, message ? message : "-");
    Dump_End(line);
    WriteSide(out, "local", SideLocal);
    WriteSide(out, "opp", SideOpp);
    if (FighterPool) {
        i32 steps = 0;
        for (i32 at = FighterPool->usedHead; at >= 0 && steps <= FighterPool->capacity;
             at = Pool_GetLink(FighterPool, at).next, ++steps) {
            const Fighter* f = AboFighter_Get(at);
            DumpLine l = Dump_Begin(out, "fighter");
            for (i32 v : {at, f->nation, f->kind, f->role, f->column, f->row, f->state, f->hp,
                          f->order, f->savedOrder, f->orderColumn, f->orderRow, f->target, f->shots,
                          f->group, f->hotkey, AboSel_Contains(f)})
                Dump_Int(l, v);
            Dump_End(l);
        }
    }
    for (i32 j = 0; j < JumpPointCount; ++j) {
        const JumpPoint& p = JumpPoints[j];
        DumpLine l = Dump_Begin(out, "jump");
        for (i32 v : {j, p.cell, p.sprite >= 0 ? 1 : 0, p.usable, p.landing})
            Dump_Int(l, v);
        Dump_End(l);
    }
}
