#include "boarding/abosel.h"

#include "boarding/abofighter.h"
#include "boarding/abohex.h"
#include "boarding/abolay.h"

i32 Selection[SELECTION_MAX] = {};
i32 SelectionCount = 0;

i32 AboSel_IndexOf(const Fighter* fighter)
{
    const Fighter* first = AboFighter_Get(0);
    if (!fighter || !first || fighter < first)
        return -1;
    i32 index = static_cast<i32>(fighter - first);
    return AboFighter_Get(index) == fighter ? index : -1;
}

static i32 Find(i32 index)
{
    for (i32 k = 0; k < SelectionCount; ++k)
        if (Selection[k] == index)
            return k;
    return -1;
}

static void DropMarker(Fighter* f)
{
    if (f && f->selectionMarker >= 0)
        AboLay_RemoveSprite(ABO_LIST_MARKERS, f->selectionMarker);
    if (f)
        f->selectionMarker = -1;
}

void AboSel_Init()
{
    SelectionCount = 0;
}

void AboSel_Free()
{
    AboSel_Clear();
}

i32 AboSel_Add(Fighter* fighter)
{
    i32 index = AboSel_IndexOf(fighter);
    if (index < 0 || fighter->state == FIGHTER_DEAD || Find(index) >= 0 ||
        SelectionCount >= SELECTION_MAX)
        return 0;
    Selection[SelectionCount++] = index;
    i32 x = 0, y = 0;
    AboHex_CellToPixel(fighter->column, fighter->row, &x, &y);
    fighter->selectionMarker = AboLay_AddSprite(nullptr, ABO_LIST_MARKERS, nullptr, x, y);
    return 1;
}

void AboSel_Remove(Fighter* fighter)
{
    i32 k = Find(AboSel_IndexOf(fighter));
    if (k < 0)
        return;
    for (i32 j = k + 1; j < SelectionCount; ++j)
        Selection[j - 1] = Selection[j];
    SelectionCount -= 1;
    DropMarker(fighter);
}

void AboSel_Clear()
{
    for (i32 k = 0; k < SelectionCount; ++k)
        DropMarker(AboFighter_Get(Selection[k]));
    SelectionCount = 0;
}

i32 AboSel_Contains(const Fighter* fighter)
{
    return Find(AboSel_IndexOf(fighter)) >= 0 ? 1 : 0;
}
