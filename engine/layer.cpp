/*
 * Keeps the display planes, each a fixed-capacity array of DisplayEntry records linked by index
 * into a used list and a free list, whose heads live in PsListeHeads. Layer_CreateAll must run
 * first: it allocates each array, chains every entry into the free list through Layer_Init and
 * installs each plane's draw rule. Layer_Draw walks a plane's used list, and each rule draws one
 * entry and returns the next index. Layer_FreeAll releases the arrays and empties every list.
 */
#include "engine/layer.h"

#include "engine/callup.h"
#include "engine/err.h"
#include "engine/ourmem.h"

i32 ShipLabelMode = SHIP_LABELS_NAMES;
MiniMapBlinkRecord MiniMapBlink = {1, 30};
MiniMapBreathRecord MiniMapBreath = {0, 1};

// The fade level at which a wake or a fogged sprite is drawn opaque.
enum : i32 { FADE_SEEN = 30 };

// ---------------------------------------------------------------------------
// Draw rules. Each plane's rule is instantiated for its number so that the
// walk hands it only the entry index.

static DisplayEntry& EntryOf(i32 plane, i32 index)
{
    return LayerTable[plane].array[index];
}

template <i32 Plane>
static i32 DrawOpaqueWorld(i32 index)
{
    DisplayEntry& entry = EntryOf(Plane, index);
    // Opaque draw with 1 as the second argument; DrawOpaqueScreen passes 0.
    PsListe_Draw(&entry, 1, 0);
    return entry.next;
}

template <i32 Plane>
static i32 DrawOpaqueScreen(i32 index)
{
    DisplayEntry& entry = EntryOf(Plane, index);
    PsListe_Draw(&entry, 0, 0);
    return entry.next;
}

// Whales, dolphins and anchors fade in and out by their own fade word; a
// word out of 0..32 is held to it, so a new animal at 0 stays invisible.
static i32 DrawAnimal(i32 index)
{
    DisplayEntry& entry = EntryOf(0, index);
    i32 fade = entry.pos ? static_cast<i32>(entry.pos->fade) : 0;
    // Clamped first, so PSLISTE_MAX_OPACITY - fade stays between 0 and the maximum.
    fade = fade < 0 ? 0 : fade > PSLISTE_MAX_OPACITY ? PSLISTE_MAX_OPACITY : fade;
    if (fade == PSLISTE_MAX_OPACITY)
        PsListe_Draw(&entry, 1, 0);
    else
        PsListe_DrawFaded(&entry, PSLISTE_MAX_OPACITY - fade, 1);
    return entry.next;
}

static i32 DrawWake(i32 index)
{
    DisplayEntry& entry = EntryOf(1, index);
    // Only the bits under SPRITE_FADE_MASK count. A level of 30 or more draws opaque, 10 draws
    // faded by PSLISTE_MAX_OPACITY - 10, and 0 is skipped.
    i32 level = entry.pos ? static_cast<i32>(entry.pos->fade & SPRITE_FADE_MASK) : 0;
    if (level >= FADE_SEEN)
        PsListe_Draw(&entry, 1, 0);
    else if (level >= 1)
        PsListe_DrawFaded(&entry, PSLISTE_MAX_OPACITY - level, 1);
    return entry.next;
}

// Sprites under the fog of war fade with what the player's nation sees.
template <i32 Plane, i32 Pick>
static i32 DrawInFog(i32 index)
{
    DisplayEntry& entry = EntryOf(Plane, index);
    if (!entry.pos)
        return entry.next;
    i32 level = CallUps.fogFadeLevel(entry.pos);
    // Only exactly FADE_SEEN draws opaque, passing Pick on; a level of 0 or below leaves the
    // sprite undrawn.
    if (level == FADE_SEEN)
        PsListe_Draw(&entry, 1, Pick);
    else if (level > 0)
        PsListe_DrawFaded(&entry, PSLISTE_MAX_OPACITY - level, 1);
    return entry.next;
}

i32 Layer_DrawNothing(i32)
{
    // Returning -1 ends the walk after one call, so the plane draws nothing.
    return -1;
}

// For each plane: the array, its capacity in entries and the draw rule; Layer_CreateAll sets both
// pointers.
LayerPlane LayerTable[LAYER_PLANES] = {
    {nullptr, 53, nullptr},   {nullptr, 640, nullptr}, {nullptr, 384, nullptr},
    {nullptr, 1600, nullptr}, {nullptr, 64, nullptr},  {nullptr, 0, nullptr},
    {nullptr, 1856, nullptr}, {nullptr, 158, nullptr}, {nullptr, 64, nullptr},
    {nullptr, 72, nullptr},   {nullptr, 1, nullptr},   {nullptr, 96, nullptr},
    {nullptr, 64, nullptr},   {nullptr, 4, nullptr},
};

// Indexed by plane number; plane 12 has no rule, so Layer_Draw skips it.
static const LayerDrawFn PlaneRules[LAYER_PLANES] = {
    DrawAnimal,          DrawWake,           DrawInFog<2, 1>,      DrawInFog<3, 0>,
    DrawInFog<4, 1>,     DrawOpaqueWorld<5>, DrawInFog<6, 0>,      DrawOpaqueWorld<7>,
    DrawOpaqueWorld<8>,  DrawOpaqueWorld<9>, DrawOpaqueScreen<10>, Layer_DrawNothing,
    nullptr,             DrawOpaqueScreen<13>,
};

// ---------------------------------------------------------------------------
// The planes

static bool IsPlane(i32 plane)
{
    return plane >= 0 && plane < LAYER_PLANES;
}

static void EmptyAllLists()
{
    for (PsListeHeadPair& heads : PsListeHeads)
        heads = {-1, -1};
}

void Layer_CreateAll()
{
    MiniMapBlink = {1, 30};
    for (i32 plane = 0; plane < LAYER_PLANES; ++plane) {
        LayerPlane& layer = LayerTable[plane];
        // An earlier array is freed first, so a second Layer_CreateAll replaces it; a plane of
        // capacity 0 keeps no array.
        if (layer.array)
            OurMem_Free(&layer.array, ERR_MEM_FREE);
        if (layer.capacity > 0)
            layer.array = static_cast<DisplayEntry*>(OurMem_Alloc(
                static_cast<u32>(layer.capacity) * static_cast<u32>(sizeof(DisplayEntry)),
                ERR_MEM_ALLOC));
    }
    EmptyAllLists();
    for (i32 plane = 0; plane < LAYER_PLANES; ++plane)
        if (plane != LAYER_EMPTY_PLANE)
            Layer_Init(plane);
    for (i32 plane = 0; plane < LAYER_PLANES; ++plane)
        LayerTable[plane].draw = PlaneRules[plane];
}

void Layer_FreeAll()
{
    for (LayerPlane& layer : LayerTable)
        if (layer.array)
            OurMem_Free(&layer.array, ERR_MEM_FREE);
    EmptyAllLists();
}

void Layer_Init(i32 plane)
{
    if (!IsPlane(plane) || plane == LAYER_EMPTY_PLANE) {
        Err_Report(ERR_LAYER_PLANE, 282, "Layer");
        return;
    }
    LayerPlane& layer = LayerTable[plane];
    PsListeHeads[plane] = {-1, -1};
    // With no array (capacity 0 or a failed allocation), both lists stay empty.
    if (!layer.array)
        return;
    // Chains each entry to the next and ends the chain at the last. For example, capacity 4 links
    // 0, 1, 2 and 3, then -1, with the free list starting at 0.
    for (i32 i = 0; i < layer.capacity; ++i)
        layer.array[i].next = i + 1;
    layer.array[layer.capacity - 1].next = -1;
    PsListeHeads[plane].free = 0;
}

void Layer_GetArray(i32 plane, DisplayEntry** array, i32* capacity)
{
    // Out-of-range planes and LAYER_EMPTY_PLANE report a null array and a capacity of -1.
    bool named = IsPlane(plane) && plane != LAYER_EMPTY_PLANE;
    *array = named ? LayerTable[plane].array : nullptr;
    *capacity = named ? LayerTable[plane].capacity : -1;
}

void Layer_Draw(i32 plane)
{
    if (!IsPlane(plane))
        return;
    const LayerPlane& layer = LayerTable[plane];
    if (!layer.array || !layer.draw)
        return;
    i32 index = PsListeHeads[plane].used;
    // A damaged list must not loop for ever: no walk is longer than the plane.
    for (i32 steps = 0; index >= 0 && index < layer.capacity && steps < layer.capacity; ++steps)
        index = layer.draw(index);
}
