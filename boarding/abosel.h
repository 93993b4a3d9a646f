// The local player's selection of fighters in the boarding battle.
#pragma once

#include "platform/systypes.h"

struct AnmFrame;
struct BattleSprite;
struct Fighter;

enum : i32 { SELECTION_MAX = 200, ABO_LIST_MARKERS = 4 };

// The selected fighters' indices in the order they were selected.
extern i32 Selection[SELECTION_MAX];
extern i32 SelectionCount;

void AboSel_Init();
void AboSel_Free();
// 1 when the fighter was selected; a dead one, one already selected, a
// 201st, or one whose ring finds list 4 full is refused (0).
i32 AboSel_Add(Fighter* fighter);
void AboSel_Remove(Fighter* fighter);
void AboSel_Clear();
i32 AboSel_Contains(const Fighter* fighter);
// The entry of list 4 for a marker at the man's cell, -1 (and no report)
// when the list is full.
i32 AboSel_AddMarker(const Fighter* fighter);
// The pool index of a fighter record, -1 for none.
i32 AboSel_IndexOf(const Fighter* fighter);
// Each selected man's marker (his shots), health bar and group digit; after
// the fighters are drawn.
void AboSel_DrawOverlays();

enum : u16 { HEALTH_RED = 31744, HEALTH_YELLOW = 32224, HEALTH_GREEN = 992, GROUP_DIGIT_COLOUR = 0x7FFF };
enum : i32 { HEALTH_BAR_LENGTH = 19 };
// The picture the man is drawn by: his flying one while he jumps.
const BattleSprite* AboSel_FighterSprite(const Fighter* fighter);
// The marker entry of list 4 put on the man's picture with that frame and
// drawn.
void AboSel_DrawMarker(i32 marker, const BattleSprite* on, AnmFrame* frame);
// Hit points over the kind's (at least 1): red below a third, yellow below
// two, green; 19 pixels long at full health, two rows, above the man's head
// and held to the view.
void AboSel_DrawHealthBar(const Fighter* fighter, const BattleSprite* on);
