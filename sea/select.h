// Selection, groups and their markers: the boats the player has picked, the
// ten keyboard groups, the click handlers that turn clicks into orders, and
// the group orders (move in formation, go to a town, escort, attack).
#pragma once

#include "platform/systypes.h"

struct AnmFrame;
struct BoatRecord;

enum : i32 { SELECTION_SIZE = 64, SELECTION_GROUPS = 10 };

// The selected boats in selection order; current is the one the dashboard
// shows.
struct SelectionListRecord {
    BoatRecord* boats[SELECTION_SIZE];
    i32 count;
    i32 current;
};

extern SelectionListRecord SelectionList;

// Ten groups of boats, each two masks: [0] slots 32 to 63, [1] slots 0 to
// 31. A boat belongs to one group at most. Saved with the game.
struct SelectionGroupsRecord {
    u32 masks[SELECTION_GROUPS][2];
    i32 clearBeforeRecall;   // 0 only while a group is added to the selection
};
static_assert(sizeof(SelectionGroupsRecord) == 84);

extern SelectionGroupsRecord SelectionGroups;

enum : i32 {
    SELECT_MARKER_PLANE = 8,
    SELECT_GROUP_PLANE = 9,
    SELECT_OBJECTIVE_PLANE = 12,
    SELECT_MARKER_PALETTE = 16,   // eight nation palettes back to back
    SELECT_GROUP_PALETTE = 15,
    SELECT_MARKER_SET = 5,        // frames per heading half of Select.anm
    SELECT_MARKER_NATIONS = 8,
    SELECT_BAR_FIRST = 1,         // colour entries 1 to 4: hull, sails, men, morale
    SELECT_BARS = 4,
    SELECT_FULL_MORALE = 128,
};
enum : i32 { FORMATION_SPACING = 96, FORMATION_TURN_AFTER = 16, FORMATION_TURNS = 3 };
enum : i32 { FORMATION_REFUSED_STEP = 3, SPIRAL_LEGS = 11, MARCH_STEP = 8 };
enum : u32 { SELECT_CTRL_KEY = 17 };

// Where the last move order's click marker was put (the clicked point).
struct SelectClickMarkerRecord {
    i32 x, y;
    i32 effect;   // the marker's effect handle, -1 none
    i32 shown;    // markers put since start-up
};
extern SelectClickMarkerRecord SelectClickMarker;

// Selection.
void Select_Add(BoatRecord* boat);
// 1 when the boat was selected.
i32 Select_Remove(BoatRecord* boat);
void Select_Clear();
void Select_Only(BoatRecord* boat);
void Select_AllOwn();
void Select_InBox();
i32 Select_Any();
i32 Select_IsSingle();
i32 Select_IsSelected(const BoatRecord* boat);
// 0 with an empty list, else whether the player's nation sees the current boat.
i32 Select_CurrentSeenByPlayer();
// The boat's acknowledgement: under way, idle at a town, idle elsewhere.
void Select_PlayVoice(const BoatRecord* boat);

// Clicks: the handler of a boat under the cursor, and of the open map.
void Boat_OnClick();
void Select_OnBoatClick();
void Select_OnMapClick(i32 x, i32 y, i32 nation, i32 mayMove);
void Group_MoveSelectionTo(i32 x, i32 y);

// Group orders. cell is the map cell under the click.
void Group_OrderMove(i32 x, i32 y, u32 cell);
void Group_FormationMove(i32 x, i32 y);
void Group_OrderGotoTown(i32 town);
// One boat sent into the town under a player's order: there it waits,
// guarding a point of the harbour.
void Group_SendBoatToTown(BoatRecord* boat, i32 town);
void Group_OrderEscort(BoatRecord* target);
// The k-th point of a formation of `columns` columns around (x, y) facing
// heading h; 1 when it passes the point rule (strict: its cell must also be
// sea or a coast line), 0 when refused.
i32 Group_FormationPoint(i32 columns, i32 k, i32 x, i32 y, i32 h, i32 strict, i32* outX,
                         i32* outY);

// Groups.
void Select_StoreGroup(i32 g);
void Select_RecallGroup(i32 g);
void Select_AddGroup(i32 g);
void Select_JumpToGroup(i32 g);
// A boat lost by the player's nation leaves every group.
void Select_ForgetBoat(i32 slot);
void Select_ClearGroups();
// The group keys '0' to '9' with Ctrl (store), Alt (jump), Shift (add) or
// alone (recall); any other code does nothing.
void Input_OnDigitKey(u32 code);
// The group the slot belongs to, or -1.
i32 Select_GroupOf(i32 slot);

// Markers.
void Select_LoadCursors();
void Select_FreeCursors();
void Select_AddMarker(BoatRecord* boat);
void Select_RemoveMarker(BoatRecord* boat);
void Select_AddSeenMarker(BoatRecord* boat);
void Select_MarkerFollow(BoatRecord* boat);
void Select_AddGroupMarker(BoatRecord* boat, i32 g);
void Select_RemoveGroupMarker(BoatRecord* boat);
void Select_ShowSeenMarkers();
void Select_HideSeenMarkers();
// The selection and objective markers, once per composed frame.
void Select_UpdateMarkers();
// The frame of the objective marker on plane 12, or null.
AnmFrame* Select_ObjectiveMarkerFrame();
// The colours the boat's marker is drawn with (its own copy), or null.
const u16* Select_MarkerColours(i32 slot);
