/*
 * Keeps the view on a followed boat. ViewState.followed points at the boat's sprite position, and
 * the boat's slot is read from that sprite's pick. View_FollowTick stops or switches the follow
 * when the boat leaves play, goes out of the player's sight, or, in FollowMode, no longer belongs
 * to FollowedNation. It then re-centres when the boat nears the edge it heads toward.
 */
#include "sea/view.h"

#include "campaign/mission.h"
#include "campaign/town.h"
#include "engine/lang.h"
#include "engine/psliste.h"
#include "interface/msgwin.h"
#include "sea/boattab.h"
#include "sea/fow.h"
#include "sea/sighting.h"
#include "sea/select.h"
#include "sea/world.h"

// The nation watched in FollowMode; it changes when that nation runs out of boats.
i32 FollowedNation = 1;

enum : i32 { COMPUTER_NATION_LAST = 7, NO_COUNT = 999 };

void View_Follow(SpritePos* pos)
{
    // A null position stops the follow without moving the view.
    ViewState.followed = pos;
    if (pos)
        World_CenterView(pos->x, pos->y);
}

void View_Refollow(SpritePos* pos)
{
    // Switches to the new position only while a follow is already on.
    if (ViewState.followed)
        View_Follow(pos);
}

void View_ShowObject(i32 kind, i32 index)
{
    // Kind 0 shows a boat by slot; any other kind shows a town's centre, and nothing moves when
    // that centre is not found.
    if (kind == 0) {
        // The network launch may find no boat, and boat 0 may be free.
        if (!Boattab_Boat(index))
            return;
        World_CenterView(BoatTable[index].head.x, BoatTable[index].head.y);
        return;
    }
    i32 x = 0, y = 0;
    if (Town_CentrePixel(index, &x, &y))
        World_CenterView(x, y);
}

void View_ToggleFollow()
{
    if (ViewState.followed) {
        ViewState.followed = nullptr;
        MsgWin_SetStatus(TextTable[VS_MODESCROLL], 1);
        return;
    }
    if (SelectionList.count <= 0)
        return;
    // By default the first selected boat is followed; the current one is followed instead when the
    // first is the player's and the current index is inside the selection.
    i32 current = SelectionList.current;
    BoatRecord* first = SelectionList.boats[0];
    BoatRecord* boat = first;
    if (first && first->nation == PlayerNation && current >= 0 && current < SelectionList.count)
        boat = SelectionList.boats[current];
    if (!boat)
        return;
    View_Follow(&boat->head);
    MsgWin_SetStatus(TextTable[VS_MODELOCK], 1);
}

static i32 FollowedSlot()
{
    // The low 16 bits of the sprite's pick are taken as the boat slot.
    return static_cast<i32>(ViewState.followed->pick & 0xFFFF);
}

void View_FollowTick()
{
    if (!ViewState.followed)
        return;
    i32 slot = FollowedSlot();
    // When the boat has left play, FollowMode moves on to another nation's boat; otherwise the
    // follow turns off.
    if (!Boattab_Boat(slot)) {
        if (FollowMode)
            View_FollowOtherNation();
        else
            View_ToggleFollow();
        return;
    }
    const BoatRecord& boat = BoatTable[slot];
    if (!FollowMode) {
        // Outside FollowMode, a boat of another nation that the player no longer sees ends the
        // follow.
        if (boat.nation != PlayerNation && !Sighting_IsSeenBy(slot, PlayerNation)) {
            View_ToggleFollow();
            return;
        }
    } else if (boat.nation != FollowedNation) {
        View_FollowOtherNation();
        if (!ViewState.followed)
            return;
    }
    View_EdgeRecentre();
}

// Re-centres when the boat comes within three cells of the edge it heads to.
static bool NearEdgeAhead(i32 h, i32 cx, i32 cy)
{
    // Headings 0 to 3 and 13 to 15 test the top edge, headings above 8 the left, below 8 the
    // right, and 5 to 11 the bottom; each test measures the head's cell against the scrolled
    // window in cells.
    if ((h < 4 || h >= 13) && cy - ViewState.scrollY < VIEW_EDGE_CELLS)
        return true;
    if (h > 8 && cx - ViewState.scrollX < VIEW_EDGE_CELLS)
        return true;
    if (h < 8 && ViewState.scrollX - cx + VIEW_CELLS < VIEW_EDGE_CELLS)
        return true;
    return h >= 5 && h < 12 && ViewState.scrollY - cy + VIEW_CELLS < VIEW_EDGE_CELLS;
}

void View_EdgeRecentre()
{
    if (!ViewState.followed)
        return;
    i32 slot = FollowedSlot();
    if (!Boattab_Boat(slot))
        return;
    const BoatRecord& boat = BoatTable[slot];
    i32 x = boat.head.x, y = boat.head.y;
    if (NearEdgeAhead(boat.heading & 15, x >> 5, y >> 5))
        World_CenterView(x, y);
}

static i32 FirstBoatOf(i32 nation)
{
    // Nations outside 1 to BOAT_NATIONS have no list and give -1.
    return nation >= 1 && nation <= BOAT_NATIONS ? BoatListHead[nation] : -1;
}

static i32 BoatCountOf(i32 nation)
{
    i32 count = 0;
    // The walk stops at the end of the chain, at an out-of-range slot, or after BOAT_SLOTS steps.
    for (i32 s = FirstBoatOf(nation); s >= 0 && s < BOAT_SLOTS && count < BOAT_SLOTS;
         s = BoatTable[s].nationNext)
        ++count;
    return count;
}

void View_FollowOtherNation()
{
    i32 first = FirstBoatOf(FollowedNation);
    // When the followed nation has no boats, the nation from 1 to 7, other than the player's, with
    // the fewest boats is chosen, with ties going to the lower number. When none has a boat, the
    // current follow is left as it is.
    if (first < 0) {
        i32 fewest = NO_COUNT;
        i32 chosen = -1;
        for (i32 n = 1; n <= COMPUTER_NATION_LAST; ++n) {
            if (n == PlayerNation)
                continue;
            i32 count = BoatCountOf(n);
            if (count > 0 && count < fewest) {
                fewest = count;
                chosen = n;
            }
        }
        if (chosen < 0)
            return;
        FollowedNation = chosen;
        first = FirstBoatOf(chosen);
    }
    View_Follow(&BoatTable[first].head);
}
