#include "interface/console.h"

#include <cctype>
#include <cstdio>

#include "boarding/aboengage.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/town.h"
#include "engine/blit.h"
#include "engine/cursor.h"
#include "engine/font.h"
#include "engine/text.h"
#include "engine/view.h"
#include "interface/cheat.h"
#include "sea/boattab.h"
#include "sea/fow.h"
#include "sea/order.h"
#include "sea/ordernames.h"
#include "sea/session.h"
#include "sea/world.h"

i32 ConsoleOpen = 0;
i32 ConsoleMapAct = 0;
// Every panel draws through this pointer, so replacing it redirects all overlay text.
OverlayLineFn ConsoleOverlayLine = Console_DrawOverlayLine;

enum : i32 { OVERLAY_LINE = 10, OVERLAY_TOP = 20, OVERLAY_BUFFER = 256 };

void Console_DrawOverlayLine(i32 x, i32 y, const char* text)
{
    if (!ViewBuffer || !FontMain)
        return;
    u16* origin = ViewBuffer + ViewState.offsetY * VIEW_BUFFER_WIDTH + ViewState.offsetX;
    // The shadow goes first at (x, y) in colour 0, then the text in 0x7FFF one pixel right and one
    // up. The coordinates are relative to the view's shown corner.
    Text_DrawTo(FontMain, text, origin, x, y, VIEW_BUFFER_WIDTH, 0, 0);
    Text_DrawTo(FontMain, text, origin, x + 1, y - 1, VIEW_BUFFER_WIDTH, 0, 0x7FFF);
}

// Lines go down from a start, ten pixels apart.
struct OverlayPen {
    i32 x, y;
    char text[OVERLAY_BUFFER];
    // Draws the pen's text, then moves down 10 pixels.
    void Line() { ConsoleOverlayLine(x, y, text), y += OVERLAY_LINE; }
};

// Formats into the pen's 256-byte buffer, cutting longer text, and draws it.
#define PEN_LINE(pen, ...)                                          \
    do {                                                            \
        std::snprintf((pen).text, sizeof (pen).text, __VA_ARGS__);  \
        (pen).Line();                                               \
    } while (0)

static void UpperCopy(char* out, size_t size, const char* name, size_t length)
{
    size_t i = 0;
    // Copies at most length characters, stopping early at a NUL, upper-cased and bounded by size.
    // It always writes a terminator, since size is at least 1 at every call.
    for (; i + 1 < size && i < length && name[i]; ++i)
        out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    out[i] = '\0';
}

// The boat of a hovered boat pick whose slot is in use.
static BoatRecord* HoveredBoat(i32* slot)
{
    if (HoverPickId == 0xFFFFFFFFu || ((HoverPickId >> 16) & 0xFF) != 1)
        return nullptr;
    *slot = static_cast<i32>(HoverPickId & 0xFFFF);
    return Boattab_Boat(*slot);
}

static const char* KindName(const char* const* names, u32 kind, u32 max)
{
    // Kinds past max read the name at max: kind 40 with max 12 reads names[12].
    return names[kind <= max ? kind : max];
}

static void DrawScenaric()
{
    OverlayPen pen = {10, OVERLAY_TOP, {}};
    // The world pixel is the scroll, in 32-pixel cells, plus the cursor. The cell is the scroll
    // plus cursor / 32. For example, scrollX 10 and cursorX 70 give pixel 390 and cell 12.
    i32 wx = ViewState.scrollX * 32 + InputState.cursorX, wy = ViewState.scrollY * 32 + InputState.cursorY;
    PEN_LINE(pen, "World Pos.: (%i, %i).", wx, wy);
    i32 cx = ViewState.scrollX + InputState.cursorX / 32, cy = ViewState.scrollY + InputState.cursorY / 32;
    i32 sight = 0;
    // Read only inside the map; outside it, the value shows 0.
    if (VisibilityMap && cx >= 0 && cy >= 0 && cx < MapWidth && cy < MapHeight)
        sight = (VisibilityMap[cy * MapWidth + cx] & FOW_SIGHT_MASK) >> FOW_SIGHT_SHIFT;
    PEN_LINE(pen, "Visibility value: %i", sight);
    PEN_LINE(pen, "Is Visible: %i", Fow_IsPixelVisible(wx, wy));
    i32 slot = -1;
    if (const BoatRecord* boat = HoveredBoat(&slot)) {
        char name[BOAT_NAME_SIZE + 1];
        UpperCopy(name, sizeof name, boat->name, BOAT_NAME_SIZE);
        PEN_LINE(pen, "Bateau numero %i:", slot);
        PEN_LINE(pen, "Nom: %s.", name);
        if (boat->motionState != 0)
            PEN_LINE(pen, "Destination: (%i, %i)", static_cast<i32>(boat->givenDestination.x),
                     static_cast<i32>(boat->givenDestination.y));
        // Scenario details appear only for other nations' boats. An order is named only when the
        // boat has exactly one behaviour and its current index is below orderCount.
        if (boat->nation != PlayerNation) {
            PEN_LINE(pen, "Scenario: %i.", boat->scenario);
            const BoatOrder* orders = boat->behaviourCount == 1 ? Order_OrdersOf(&boat->behaviours[0]) : nullptr;
            if (orders && boat->behaviours[0].current < boat->behaviours[0].orderCount) {
                const BoatOrder& o = orders[boat->behaviours[0].current];
                PEN_LINE(pen, "Numero Action dans Scenario: %i.", static_cast<i32>(boat->behaviours[0].current));
                PEN_LINE(pen, "Action courante: %s (%i) (%i).", KindName(OrderKindName, o.kind, ORDER_MAX), o.target,
                         o.targetY);
            } else {
                PEN_LINE(pen, "Non en phase scenario.");
            }
        }
    }
    i32 mx = 0, my = 0;
    MapCell cell = World_CellUnderMouse(&mx, &my);
    u32 kind = Cell_Kind(cell);
    // The town panel appears only for the two ground kinds and houses, and only when the id names
    // a town of the map.
    if (kind != CELL_KIND_GROUND5 && kind != CELL_KIND_GROUND6 && kind != CELL_KIND_HOUSE)
        return;
    i32 t = static_cast<i32>(Cell_Id(cell));
    if (t >= MapTownCount || t >= TOWN_SLOTS)
        return;
    const TownRecord& town = TownTable[t];
    char name[TOWN_NAME_SIZE + 1];
    UpperCopy(name, sizeof name, town.name, TOWN_NAME_SIZE);
    PEN_LINE(pen, "Ville numero %i:", t);
    PEN_LINE(pen, "Nom: %s.", name);
    PEN_LINE(pen, "Homme: %i.", town.stock[GOODS_MEN]);
}

static void DrawTechnic()
{
    i32 slot = -1;
    const BoatRecord* boat = HoveredBoat(&slot);
    if (!boat)
        return;
    OverlayPen pen = {300, OVERLAY_TOP, {}};
    char name[BOAT_NAME_SIZE + 1];
    UpperCopy(name, sizeof name, boat->name, BOAT_NAME_SIZE);
    PEN_LINE(pen, "Bateau numero %i:", slot);
    PEN_LINE(pen, "Nom: %s.", name);
    PEN_LINE(pen, "BAG Number: %i.", boat->behaviourCount);
    // The top behaviour is the last one. A count outside 1 to BOAT_BEHAVIOURS skips these lines.
    if (boat->behaviourCount >= 1 && boat->behaviourCount <= BOAT_BEHAVIOURS) {
        const BoatBehaviour& top = boat->behaviours[boat->behaviourCount - 1];
        PEN_LINE(pen, "BAG Type: %s.", KindName(BehaviourKindName, top.kind, BEHAVIOUR_MAX));
        PEN_LINE(pen, "BAG Priority: %i.", static_cast<i32>(top.priority));
        PEN_LINE(pen, "Numero Action dans BAG: %i.", static_cast<i32>(top.current));
        const BoatOrder* orders = Order_OrdersOf(&top);
        if (orders && top.current < top.orderCount) {
            const BoatOrder& o = orders[top.current];
            PEN_LINE(pen, "Action courante: %s (%i) (%i).", KindName(OrderKindName, o.kind, ORDER_MAX), o.target,
                     o.targetY);
        }
    }
    PEN_LINE(pen, "IdGroup(%i) IdArmada(%i).", boat->attackGroup, boat->armada);
    // The aggression line goes at y 100, whatever lines came before it.
    pen.y = 100;
    i32 n = boat->nation;
    // Nation_Aggression for the boat's nation, with the second argument running from 0 to 6.
    PEN_LINE(pen, "AGR : %i %i %i %i %i %i %i", Nation_Aggression(n, 0), Nation_Aggression(n, 1),
             Nation_Aggression(n, 2), Nation_Aggression(n, 3), Nation_Aggression(n, 4), Nation_Aggression(n, 5),
             Nation_Aggression(n, 6));
}

static void DrawBoard()
{
    i32 slot = -1;
    const BoatRecord* boat = HoveredBoat(&slot);
    if (!boat)
        return;
    OverlayPen pen = {300, 70, {}};
    char name[BOAT_NAME_SIZE + 1];
    UpperCopy(name, sizeof name, boat->name, BOAT_NAME_SIZE);
    PEN_LINE(pen, "num : %i Nom: %s.", slot, name);
    PEN_LINE(pen, "IndAboBoat: %i.", boat->boatEngagement);
    PEN_LINE(pen, "IndAboTown: %i.", boat->townEngagement);
    // A boat engagement mark wins over a town mark.
    bool boatMark = boat->boatEngagement != 0;
    i32 mark = boatMark ? boat->boatEngagement : boat->townEngagement;
    // The marks count from 1; one past the table names no engagement.
    if (mark < 1 || mark > ENGAGEMENT_SLOTS)
        return;
    const BoardingEngagement& e = EngagementTable[mark - 1];
    i32 count = e.description.countA;
    // Lists side A's boats with their men, at most ENGAGEMENT_MAX_BOATS of them, skipping slots
    // with no live boat.
    for (i32 k = 0; k < count && k < ENGAGEMENT_MAX_BOATS; ++k) {
        const BoatRecord* member = Boattab_Boat(e.description.boatsA[k]);
        if (!member)
            continue;
        UpperCopy(name, sizeof name, member->name, BOAT_NAME_SIZE);
        PEN_LINE(pen, "%s %i", name, member->stock[GOODS_MEN]);
    }
    if (boatMark)
        PEN_LINE(pen, "A: %i B:%i", e.sideA.crew, e.sideB.crew);
    else
        PEN_LINE(pen, "A: %i B: %i", e.sideA.crew, e.sideB.crew);
}

void Console_DrawDebugOverlay()
{
    // Each flag draws its own panel, so any mix can show at once. The frame counter sits at x 200
    // on the top row.
    if (CheatFlags.frames) {
        char text[OVERLAY_BUFFER];
        std::snprintf(text, sizeof text, "Frames : %i ", FrameCounter);
        ConsoleOverlayLine(200, OVERLAY_TOP, text);
    }
    if (CheatFlags.scenaric)
        DrawScenaric();
    if (CheatFlags.technic)
        DrawTechnic();
    if (CheatFlags.board)
        DrawBoard();
}
