/*
 * Runs the two message windows drawn over the sea view, together with the status line, tooltips
 * and unread counters. Objective and info events fill two fixed queues that share one state
 * layout: entries, count, shown entry, countdown, unread count and page offsets. MsgWin_Draw runs
 * once per frame. It counts down the open window, draws the status line and then the window, and
 * records where each overflowing page stopped so the next page can start there. Navigation calls
 * restart the countdown. The queues are packed into saved games and unpacked with their indexes
 * brought back in bounds.
 */
#include "interface/msgwin.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "campaign/mission.h"
#include "campaign/obj.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/cursor.h"
#include "engine/file.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/motif.h"
#include "engine/ourmem.h"
#include "engine/pack.h"
#include "engine/path.h"
#include "engine/ssliste.h"
#include "engine/text.h"
#include "engine/view.h"
#include "engine/widget.h"
#include "interface/console.h"
#include "interface/dash.h"
#include "platform/syswin.h"
#include "sound/sndevent.h"

ObjectiveMessageQueue ObjectiveMessages;
InfoMessageQueue InfoMessages;
// Set by MsgWin_OpenObjectives and cleared by each MsgWin_Close; Reopen puts its value back after
// the close inside OpenNewest.
i32 MsgWinObjectiveToggle = 0;
StatusLineRecord StatusLine;
i32 TooltipsOff = 0;
// Index of the developer keys' test message: objective = index / MSG_OBJECTIVE_TYPES and type =
// index % MSG_OBJECTIVE_TYPES.
i32 MsgWinTestIndex = 0;
MessagePicture MessageSprites[MSG_SPRITES];
// Sounds and objective texts are reached through these pointers; a null entry silences the sound
// or yields no text.
MsgWinSoundCalls MsgWinSounds = {SndEvent_PlayEffect, SndEvent_PlayAlert};
MsgWinObjectiveReads MsgWinObjectives = {Obj_Text, Obj_IsSucceeded};

// Entry k is loaded into MessageSprites[k] by MsgWin_LoadSprites.
const char* const MessageSpriteNames[MSG_SPRITES] = {
    "PARCHMNT\\WMFOND.TGA",   "PARCHMNT\\MESSAGE.TGA",  "PARCHMNT\\WMPAGUPP.TGA",
    "PARCHMNT\\WMPAGUPN.TGA", "PARCHMNT\\WMPAGUPL.TGA", "PARCHMNT\\WMPAGDOP.TGA",
    "PARCHMNT\\WMPAGDON.TGA", "PARCHMNT\\WMPAGDOL.TGA", "PARCHMNT\\WMSCRUPP.TGA",
    "PARCHMNT\\WMSCRUPN.TGA", "PARCHMNT\\WMSCRUPL.TGA", "PARCHMNT\\WMSCRDOP.TGA",
    "PARCHMNT\\WMSCRDON.TGA", "PARCHMNT\\WMSCRDOL.TGA", "PARCHMNT\\WMCLOSEP.TGA",
    "PARCHMNT\\WMCLOSEN.TGA", "PARCHMNT\\WMCLOSEL.TGA", "PARCHMNT\\WMCOCHE.TGA",
};

enum : i32 {
    VOICE_BANK = 8, VOICE_ACTIVATION = 12, VOICE_REALISATION = 10,
    EFFECT_STATUS = 5, EFFECT_CLOSE = 1, EFFECT_SCROLL_UP = 10, EFFECT_PAGE = 4,
    COUNTER_STRIP_Y = 570, COUNTER_STRIP_H = 29,
    MSG_BUTTON_SIDE = 18,
};
// Masks a button's fill value down to its picture slot by clearing the top bit.
enum : u32 { BUTTON_FILL_SLOT = 0x7FFFFFFF };
// How far the shown part of the view buffer may move.
constexpr i32 SHOWN_MAX_LEFT = i32{VIEW_BUFFER_WIDTH} - i32{VIEW_SHOWN_WIDTH};
constexpr i32 SHOWN_MAX_TOP = i32{VIEW_BUFFER_HEIGHT} - i32{VIEW_SHOWN_HEIGHT};

// ---------------------------------------------------------------------------
// The queues

namespace {

// The two queues seen alike: entries, capacity and their common state.
struct QueueView {
    MessageEntry* entries;
    i32 capacity;
    MessageQueueState* state;
    // Tells EntryText that an entry with objective -1 stands for the free text of a message shown
    // at once, which only the objective queue has.
    bool objective;
};

QueueView ObjectiveQueue() { return {ObjectiveMessages.entries, MSG_OBJECTIVE_CAPACITY, &ObjectiveMessages.state, true}; }
QueueView InfoQueue() { return {InfoMessages.entries, MSG_INFO_CAPACITY, &InfoMessages.state, false}; }

void ClearContinuations(MessageQueueState& s)
{
    // -1 marks a page whose start is not yet known; PageText falls back to page 0 on it.
    for (i32& c : s.continuation)
        c = -1;
}

void ClearScrollState(MessageQueueState& s)
{
    // Back to page 0 with no scroll buttons, as for a newly shown entry or a closed window.
    s.scroll = 0;
    s.moreBelow = 0;
    s.moreAbove = 0;
    ClearContinuations(s);
}

void ResetQueue(const QueueView& q)
{
    std::memset(q.entries, 0, sizeof(MessageEntry) * static_cast<size_t>(q.capacity));
    std::memset(q.state, 0, sizeof *q.state);
    // Zeroing followed by -1 continuations leaves the queue empty and closed.
    ClearContinuations(*q.state);
}

const char* TextSlot(i32 slot)
{
    // Returns null for a slot outside the text table instead of reading past it.
    return slot >= 0 && slot < TEXT_SLOT_COUNT ? TextTable[slot] : nullptr;
}

const char* ObjectiveText(i32 objective, i32 type)
{
    return MsgWinObjectives.text ? MsgWinObjectives.text(objective, type) : nullptr;
}

bool HasText(i32 objective, i32 type)
{
    const char* text = ObjectiveText(objective, type);
    return text && text[0];
}

// The text of the queue's current entry, page 0.
const char* EntryText(const QueueView& q)
{
    const MessageQueueState& s = *q.state;
    if (s.count <= 0 || s.current < 0 || s.current >= s.count || s.current >= q.capacity)
        return nullptr;
    const MessageEntry& e = q.entries[s.current];
    if (e.objective == -1)
        return q.objective ? TextSlot(ObjectiveMessages.freeText - 1) : nullptr;
    return ObjectiveText(e.objective, e.type);
}

// The text of the shown page; a page whose start was never found (or came
// from a saved game and lies outside the text) goes back to page 0.
const char* PageText(const QueueView& q)
{
    const char* text = EntryText(q);
    MessageQueueState& s = *q.state;
    if (!text || s.scroll <= 0)
        return text;
    // continuation[k] is the offset where page k + 1 begins, written by DrawWindow when page k
    // overflowed; for example, scroll 2 reads continuation[1].
    i32 offset = s.scroll <= MSG_CONTINUATIONS ? s.continuation[s.scroll - 1] : -1;
    if (offset < 0 || static_cast<size_t>(offset) > std::strlen(text)) {
        ClearScrollState(s);
        return text;
    }
    return text + offset;
}

void OpenNewest(const QueueView& q)
{
    MessageQueueState& s = *q.state;
    if (s.count <= 0)
        return;
    // Closing first ends whichever window is open, clears the toggle and any pending message shown
    // at once. The newest entry is then shown from page 0 with its unread count cleared.
    MsgWin_Close();
    s.open = 1;
    s.countdown = MSG_OPEN_FRAMES;
    s.current = s.count - 1;
    ClearScrollState(s);
    s.unread = 0;
    // Redrawn because the unread count has just dropped to 0.
    MsgWin_DrawCounters();
}

// A new message into the open window: it shows the newest at once, and Tab
// still closes it.
void Reopen(const QueueView& q)
{
    // OpenNewest clears the toggle through MsgWin_Close, so the value is restored afterwards.
    i32 toggle = MsgWinObjectiveToggle;
    OpenNewest(q);
    MsgWinObjectiveToggle = toggle;
}

// The objective queue wins when both windows are open. When neither is, *any is false and the
// objective queue is returned anyway, so callers must test *any.
QueueView OpenQueue(bool* any)
{
    *any = true;
    if (ObjectiveMessages.state.open)
        return ObjectiveQueue();
    if (InfoMessages.state.open)
        return InfoQueue();
    *any = false;
    return ObjectiveQueue();
}

void PlayVoice(i32 sample)
{
    if (MsgWinSounds.alert)
        MsgWinSounds.alert(VOICE_BANK, sample, 0, -1, -1, -1);
}

void PlayEffect(i32 b)
{
    if (MsgWinSounds.effect)
        MsgWinSounds.effect(0, b, 0);
}

} // namespace

// code packs both parts as objective * MSG_OBJECTIVE_TYPES + type. Codes with empty text are
// dropped. A realisation goes to the info queue, a failure is shown at once, and any other type is
// queued as an objective message.
void MsgWin_PostObjectiveEvent(i32 code)
{
    if (code < 0 || code >= MSG_TEST_TEXTS)
        return;
    i32 objective = code / MSG_OBJECTIVE_TYPES;
    i32 type = code % MSG_OBJECTIVE_TYPES;
    if (!HasText(objective, type))
        return;
    if (type == MSG_REALISATION) {
        MsgWin_PostInfo(objective, type);
        return;
    }
    if (type == MSG_FAILURE) {
        MsgWin_ShowNow(objective, type, -1);
        return;
    }
    MessageQueueState& s = ObjectiveMessages.state;
    // Once the objective queue is full, further messages are dropped with no sound.
    if (s.count >= MSG_OBJECTIVE_CAPACITY)
        return;
    ObjectiveMessages.entries[s.count++] = {objective, type};
    PlayVoice(VOICE_ACTIVATION);
    // A message shown at once stays up until it is seen: the new one waits
    // behind it, counted unread.
    if (s.open && !ObjectiveMessages.pending) {
        Reopen(ObjectiveQueue());
        return;
    }
    // Otherwise the message waits, and the objective counter button shows one more unread.
    ++s.unread;
    MsgWin_DrawCounters();
}

void MsgWin_PostInfo(i32 objective, i32 type)
{
    MessageQueueState& s = InfoMessages.state;
    // A count out of range is treated as an empty queue.
    if (s.count < 0 || s.count > MSG_INFO_CAPACITY)
        s.count = 0;
    if (s.count < MSG_INFO_CAPACITY) {
        InfoMessages.entries[s.count++] = {objective, type};
    } else {
        // A full info queue drops its oldest entry: the rest shift down one slot, the new entry
        // takes the last, and the count stays at capacity.
        std::memmove(&InfoMessages.entries[0], &InfoMessages.entries[1],
                     sizeof(MessageEntry) * (MSG_INFO_CAPACITY - 1));
        InfoMessages.entries[MSG_INFO_CAPACITY - 1] = {objective, type};
    }
    // An open info window switches straight to the newest entry, with no voice and no unread
    // count.
    if (s.open) {
        Reopen(InfoQueue());
        return;
    }
    // unread is capped at the capacity, and once the cap is reached no voice plays either.
    if (s.unread < MSG_INFO_CAPACITY) {
        ++s.unread;
        PlayVoice(VOICE_REALISATION);
        MsgWin_DrawCounters();
    }
}

void MsgWin_ShowNow(i32 objective, i32 type, i32 textId)
{
    ObjectiveMessageQueue& q = ObjectiveMessages;
    // The objective queue is emptied so that it holds only this message.
    std::memset(q.entries, 0, sizeof q.entries);
    q.state.count = 1;
    // A valid textId shows that text slot instead of an objective text, because the entry's
    // objective -1 makes EntryText read freeText - 1.
    if (textId >= 0 && textId < TEXT_SLOT_COUNT) {
        q.entries[0] = {-1, 0};
        q.freeText = textId + 1;
    } else {
        q.entries[0] = {objective, type};
        q.freeText = 0;
    }
    OpenNewest(ObjectiveQueue());
    // pending is set after OpenNewest, whose MsgWin_Close clears it, and this countdown replaces
    // the one OpenNewest set.
    q.pending = 1;
    q.state.countdown = MSG_SHOW_NOW_FRAMES;
}

i32 MsgWin_ShowNowOpen()
{
    return ObjectiveMessages.pending;
}

void MsgWin_ShowEndMessage(i32 objective, i32 failed)
{
    // An objective with a realisation text shows that text for MSG_END_FRAMES; otherwise the
    // generic failed or accomplished text slot is shown.
    if (objective >= 0 && HasText(objective, MSG_REALISATION)) {
        MsgWin_ShowNow(objective, MSG_REALISATION, -1);
        ObjectiveMessages.state.countdown = MSG_END_FRAMES;
        return;
    }
    MsgWin_ShowNow(-1, 0, failed ? VS_MISSIONFAILED : VS_MISSIONACCOMPLISHED);
}

void MsgWin_OpenObjectives()
{
    OpenNewest(ObjectiveQueue());
    MsgWinObjectiveToggle = 1;
}

void MsgWin_OpenInfo()
{
    OpenNewest(InfoQueue());
}

void MsgWin_Close()
{
    // Closes the objective window if it is open, and otherwise the info window; only the objective
    // window has a pending flag to clear.
    MsgWinObjectiveToggle = 0;
    if (ObjectiveMessages.state.open) {
        ObjectiveMessages.state.open = 0;
        ClearScrollState(ObjectiveMessages.state);
        ObjectiveMessages.pending = 0;
    } else if (InfoMessages.state.open) {
        InfoMessages.state.open = 0;
        ClearScrollState(InfoMessages.state);
    }
}

namespace {

// Runs a navigation step on the open window: 1 when it acted.
template <typename Step>
i32 Navigate(Step step)
{
    bool any = false;
    QueueView q = OpenQueue(&any);
    if (!any)
        return 0;
    MessageQueueState& s = *q.state;
    // Any navigation on an open window restarts its countdown, even when the step itself cannot
    // act.
    s.countdown = MSG_OPEN_FRAMES;
    return step(s) ? 1 : 0;
}

} // namespace

i32 MsgWin_PrevMessage()
{
    return Navigate([](MessageQueueState& s) {
        if (s.current <= 0)
            return false;
        --s.current;
        ClearScrollState(s);
        return true;
    });
}

i32 MsgWin_NextMessage()
{
    return Navigate([](MessageQueueState& s) {
        if (s.current >= s.count - 1)
            return false;
        ++s.current;
        ClearScrollState(s);
        return true;
    });
}

i32 MsgWin_ScrollDown()
{
    return Navigate([](MessageQueueState& s) {
        // Moves down only after DrawWindow found more text, and never past page MSG_LAST_PAGE.
        if (!s.moreBelow || s.scroll >= MSG_LAST_PAGE)
            return false;
        ++s.scroll;
        return true;
    });
}

i32 MsgWin_ScrollUp()
{
    return Navigate([](MessageQueueState& s) {
        if (!s.moreAbove || s.scroll <= 0)
            return false;
        --s.scroll;
        return true;
    });
}

const char* MsgWin_ShownText()
{
    bool any = false;
    QueueView q = OpenQueue(&any);
    // Null when no window is open.
    return any ? PageText(q) : nullptr;
}

// ---------------------------------------------------------------------------
// Clicks and hit test

static bool AnyWindowOpen()
{
    return ObjectiveMessages.state.open || InfoMessages.state.open;
}

i32 MsgWin_HitTest()
{
    if (!AnyWindowOpen())
        return -1;
    i32 x = InputState.cursorX, y = InputState.cursorY;
    const MessagePicture& back = MessageSprites[MSG_SPRITE_BACKGROUND];
    // The background picture's own size decides; without that picture only the button column takes
    // clicks.
    bool onBackground = back.pixels && x >= MSG_WINDOW_X && x < MSG_WINDOW_X + back.width &&
                        y >= MSG_WINDOW_Y && y < MSG_WINDOW_Y + back.height;
    // The buttons stand right of a background narrower than the window's
    // button column: they take their clicks too.
    bool onButtons = x >= MSG_BUTTONS_LEFT && x <= MSG_BUTTONS_RIGHT && y >= MSG_BUTTONS_TOP &&
                     y <= MSG_BUTTONS_BOTTOM;
    return onBackground || onButtons ? 1 : -1;
}

void MsgWin_OnClick()
{
    // Acts only when the hovered pick is the message window, whose kind sits in the byte at
    // PICK_KIND_SHIFT.
    if ((HoverPickId >> PICK_KIND_SHIFT & 0xFF) != PICK_MESSAGE_WINDOW)
        return;
    i32 x = InputState.cursorX, y = InputState.cursorY;
    if (x < MSG_BUTTONS_LEFT || x > MSG_BUTTONS_RIGHT)
        return;
    // Screen rows of the 19-row buttons from top to bottom: close, previous, scroll up, scroll
    // down, next. Clicks in the gaps between them do nothing.
    if (y >= 450 && y <= 468) {
        MsgWin_Close();
        PlayEffect(EFFECT_CLOSE);
    } else if (y >= 472 && y <= 490) {
        if (MsgWin_PrevMessage())
            PlayEffect(EFFECT_PAGE);
    } else if (y >= 494 && y <= 512) {
        if (MsgWin_ScrollUp())
            PlayEffect(EFFECT_SCROLL_UP);
    } else if (y >= 513 && y <= 531) {
        if (MsgWin_ScrollDown())
            PlayEffect(EFFECT_PAGE);
    } else if (y >= 537 && y <= 555) {
        if (MsgWin_NextMessage())
            PlayEffect(EFFECT_PAGE);
    }
}

// ---------------------------------------------------------------------------
// The status line

static void ShowStatusText(const char* text)
{
    // Long text is cut to the buffer. The line then lasts MSG_STATUS_FRAMES drawn frames and is
    // not marked as a tooltip.
    std::snprintf(StatusLine.text, sizeof StatusLine.text, "%s", text ? text : "");
    StatusLine.framesLeft = MSG_STATUS_FRAMES;
    StatusLine.on = 1;
    StatusLine.tooltip = 0;
}

void MsgWin_SetStatus(const char* text, i32 withSound)
{
    // A null text leaves the status line as it was.
    if (!text)
        return;
    ShowStatusText(text);
    if (withSound)
        PlayEffect(EFFECT_STATUS);
}

namespace {

// The conversions a format holds, in order, as letters ('%' for "%%" is
// not one); false when one is not a bare %s, %i, %d or %u.
bool ConversionsOf(const char* format, char* kinds, i32 capacity, i32* count)
{
    *count = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        // A '%' at the very end reads the terminator, which is not an accepted letter, so the
        // format is refused without stepping past the end.
        char c = *++p;
        if (c == '%')
            continue;
        if (c != 's' && c != 'i' && c != 'd' && c != 'u')
            return false;
        // More conversions than capacity also refuses the format; callers pass one more than they
        // accept so that a surplus is caught.
        if (*count >= capacity)
            return false;
        kinds[(*count)++] = c;
    }
    return true;
}

// format with its conversions filled in turn by the texts given, bounded by
// the status line's size.
void Fill(char* out, size_t size, const char* format, const char* const* values)
{
    size_t n = 0;
    i32 next = 0;
    auto put = [&](char c) {
        // Keeps one byte for the terminator, so the output is cut at size - 1 characters.
        if (n + 1 < size)
            out[n++] = c;
    };
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            put(*p);
            continue;
        }
        ++p;
        if (*p == '%') {
            put('%');
            continue;
        }
        // Each conversion takes the next value. Callers check the format first, so there is one
        // value per conversion.
        for (const char* v = values[next++]; *v; ++v)
            put(*v);
    }
    out[n] = 0;
}

bool IsNumberConversion(char c) { return c == 'i' || c == 'd' || c == 'u'; }

} // namespace

void MsgWin_SetStatusf(const char* format, i32 withSound, u16 value)
{
    if (!format)
        return;
    char kinds[2];
    i32 count = 0;
    // Only a format with no conversion, or a single number conversion, is filled; any other is
    // shown as it is. "Gold: %u" with 250 gives "Gold: 250", and %i or %d print the u16 the same
    // way.
    bool fits = ConversionsOf(format, kinds, 2, &count) &&
                (count == 0 || (count == 1 && IsNumberConversion(kinds[0])));
    if (!fits) {
        MsgWin_SetStatus(format, withSound);
        return;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(value));
    const char* values[] = {number};
    char text[MSG_STATUS_SIZE];
    Fill(text, sizeof text, format, values);
    MsgWin_SetStatus(text, withSound);
}

void MsgWin_SetStatusUpper(const char* format, const char* name, i32 value)
{
    if (!format)
        return;
    char kinds[3];
    i32 count = 0;
    // The format must hold exactly %s followed by one number conversion, otherwise it is shown as
    // it is. For example, "%s: %d" with "port" and -3 gives "PORT: -3".
    bool fits = ConversionsOf(format, kinds, 3, &count) && count == 2 && kinds[0] == 's' &&
                IsNumberConversion(kinds[1]);
    if (!fits) {
        MsgWin_SetStatus(format, 0);
        return;
    }
    char upper[MSG_STATUS_SIZE];
    std::snprintf(upper, sizeof upper, "%s", name ? name : "");
    // Passed through unsigned char so that bytes above 127 are valid arguments to toupper.
    for (char* c = upper; *c; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    char number[16];
    // %u prints a negative value in its unsigned form, while %i and %d keep the sign.
    if (kinds[1] == 'u')
        std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(value));
    else
        std::snprintf(number, sizeof number, "%d", value);
    const char* values[] = {upper, number};
    char text[MSG_STATUS_SIZE];
    Fill(text, sizeof text, format, values);
    MsgWin_SetStatus(text, 0);
}

void MsgWin_ClearStatus()
{
    StatusLine.on = 0;
    StatusLine.tooltip = 0;
}

// ---------------------------------------------------------------------------
// Tool-tips

i32 MsgWin_TooltipOfPicture(i32 slot)
{
    if (!Motif_GetPixels(slot))
        return -1;
    const char* name = Motif_GetName(slot);
    if (!name || !name[0])
        return -1;
    // The tooltip is looked up by the picture's file name alone, without the folder path.
    const char* last = std::strrchr(name, '\\');
    return Lang_GetTooltipOfPicture(last ? last + 1 : name);
}

void MsgWin_ShowTooltip(i32 button)
{
    if (TooltipsOff)
        return;
    // The button's fill holds its picture slot, and the returned tooltip number indexes text slots
    // from VS_IB_FIRST.
    i32 slot = static_cast<i32>(static_cast<u32>(Widget_GetButtonFill(button)) & BUTTON_FILL_SLOT);
    i32 number = MsgWin_TooltipOfPicture(slot);
    if (number < 0)
        return;
    const char* text = TextSlot(VS_IB_FIRST + number);
    if (!text)
        return;
    ShowStatusText(text);
    // Marked as a tooltip so MsgWin_HideTooltip clears only tooltips, not ordinary status
    // messages.
    StatusLine.tooltip = 1;
}

void MsgWin_HideTooltip()
{
    if (!StatusLine.tooltip)
        return;
    MsgWin_ClearStatus();
    Dash_ResetTooltipDelay();
}

void MsgWin_ToggleTooltips()
{
    TooltipsOff = TooltipsOff ? 0 : 1;
    MsgWin_SetStatus(TextSlot(TooltipsOff ? VS_INFOBULLEOFF : VS_INFOBULLEON), 0);
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

i32 ShownLeft()
{
    // The view offset clamped so the shown part stays inside the view buffer; pictures and text
    // placed relative to it follow the visible part.
    i32 x = ViewState.offsetX;
    return x < 0 ? 0 : x > SHOWN_MAX_LEFT ? SHOWN_MAX_LEFT : x;
}

i32 ShownTop()
{
    i32 y = ViewState.offsetY;
    return y < 0 ? 0 : y > SHOWN_MAX_TOP ? SHOWN_MAX_TOP : y;
}

// The picture at (x, y) of the shown view, clipped to the view buffer.
void DrawPicture(i32 sprite, i32 x, i32 y, bool keyed)
{
    const MessagePicture& p = MessageSprites[sprite];
    if (!p.pixels || !ViewBuffer || p.width <= 0 || p.height <= 0)
        return;
    x += ShownLeft();
    y += ShownTop();
    // After offsetting, a picture starting left of or above the buffer is skipped whole, and one
    // running past the right or bottom edge is cut there.
    if (x < 0 || y < 0)
        return;
    i32 w = p.width < VIEW_BUFFER_WIDTH - x ? p.width : VIEW_BUFFER_WIDTH - x;
    i32 h = p.height < VIEW_BUFFER_HEIGHT - y ? p.height : VIEW_BUFFER_HEIGHT - y;
    if (w <= 0 || h <= 0)
        return;
    u16* at = ViewBuffer + y * VIEW_BUFFER_WIDTH + x;
    // Keyed copies skip MSG_PICTURE_KEY pixels so the background and strip show the view through
    // them; the buttons are copied opaque.
    if (keyed)
        Blit_CopyRectKeyed(p.pixels, at, w, h, p.width, VIEW_BUFFER_WIDTH, MSG_PICTURE_KEY);
    else
        Blit_CopyRect(p.pixels, at, w, h, p.width, VIEW_BUFFER_WIDTH);
}

TextBox BoxAt(const FontFile* font, i32 x, i32 y, i32 w, i32 h)
{
    TextBox box = {};
    box.left = box.penX = static_cast<u16>(x + ShownLeft());
    box.top = box.penY = static_cast<u16>(y + ShownTop());
    box.width = static_cast<u16>(w);
    box.height = static_cast<u16>(h);
    // Lines step two rows less than the font height, with a minimum of 1.
    i32 line = font ? font->height - 2 : 0;
    box.lineHeight = static_cast<u16>(line > 0 ? line : 1);
    box.margin = 0;
    box.colour = MSG_TEXT_COLOUR;
    box.pitch = VIEW_BUFFER_WIDTH;
    box.buffer = ViewBuffer;
    return box;
}

// The text justified in the box, four lines at most: where it stopped, or
// null when it all fitted.
const char* DrawText(const FontFile* font, i32 x, i32 y, i32 w, i32 h, const char* text)
{
    if (!font || !text || !ViewBuffer)
        return nullptr;
    TextBox box = BoxAt(font, x, y, w, h);
    const char* rest = Text_JustifyBoxLines(font, &box, text, MSG_TEXT_LINES);
    // An empty remainder counts as all of the text fitting.
    return rest && *rest ? rest : nullptr;
}

// Counts the open window's countdown; 1 while it stays open.
bool CountDown(MessageQueueState& s, bool objective)
{
    if (--s.countdown > 0)
        return true;
    // An objective window closes through MsgWin_Close, which also clears pending and the toggle.
    // The info window only drops its open flag and keeps its scroll state.
    if (objective)
        MsgWin_Close();
    else
        s.open = 0;
    return false;
}

void DrawStatusLine()
{
    if (!StatusLine.on)
        return;
    bool raised = AnyWindowOpen();
    // While a window is open, the strip and the text move up to their raised positions.
    DrawPicture(MSG_SPRITE_STRIP, MSG_STRIP_X, raised ? MSG_STRIP_RAISED_Y : MSG_STRIP_Y, true);
    i32 height = FontMain ? FontMain->height + 1 : 0;
    DrawText(FontMain, MSG_STATUS_X, raised ? MSG_STATUS_RAISED_Y : MSG_STATUS_Y, MSG_TEXT_W,
             height, StatusLine.text);
    // One frame is counted per draw; at zero the line and any tooltip flag are cleared.
    if (--StatusLine.framesLeft <= 0)
        MsgWin_ClearStatus();
}

void DrawWindow(const QueueView& q, const char* page)
{
    MessageQueueState& s = *q.state;
    DrawPicture(MSG_SPRITE_BACKGROUND, MSG_WINDOW_X, MSG_WINDOW_Y, true);
    // The previous and next buttons appear only when an entry exists before or after the shown
    // one.
    if (s.current >= 1)
        DrawPicture(MSG_SPRITE_PREVIOUS, MSG_BUTTON_X, MSG_PREVIOUS_Y, false);
    if (s.current < s.count - 1)
        DrawPicture(MSG_SPRITE_NEXT, MSG_BUTTON_X, MSG_NEXT_Y, false);
    DrawPicture(MSG_SPRITE_CLOSE, MSG_BUTTON_X, MSG_CLOSE_Y, false);
    const char* base = EntryText(q);
    // page points into the whole text at base, so rest - base is an offset from the start. A
    // 500-character text whose first page stops at 180 stores continuation[0] = 180 and shows
    // scroll down and the "../.." mark.
    const char* rest = DrawText(FontBook, MSG_TEXT_X, MSG_TEXT_Y, MSG_TEXT_W, MSG_TEXT_H, page);
    // The last page a message has room for ends it, whatever is left.
    if (rest && base && s.scroll < MSG_LAST_PAGE) {
        s.continuation[s.scroll] = static_cast<i32>(rest - base);
        s.moreBelow = 1;
        s.moreAbove = s.scroll > 0 ? 1 : 0;
        if (s.moreAbove)
            DrawPicture(MSG_SPRITE_SCROLL_UP, MSG_BUTTON_X, MSG_SCROLL_UP_Y, false);
        DrawPicture(MSG_SPRITE_SCROLL_DOWN, MSG_BUTTON_X, MSG_SCROLL_DOWN_Y, false);
        if (FontBook && ViewBuffer)
            Text_DrawTo(FontBook, "../..", ViewBuffer, MSG_MORE_X + ShownLeft(),
                        MSG_MORE_Y + ShownTop(), VIEW_BUFFER_WIDTH, 0, MSG_TEXT_COLOUR);
        return;
    }
    // Reached when the page fits or is the last page allowed. A page reached by scrolling down
    // loses its scroll-down button and keeps only scroll up.
    if (s.moreBelow) {
        s.moreBelow = 0;
        s.moreAbove = 1;
    }
    if (s.moreAbove)
        DrawPicture(MSG_SPRITE_SCROLL_UP, MSG_BUTTON_X, MSG_SCROLL_UP_Y, false);
}

} // namespace

void MsgWin_Draw()
{
    Console_DrawDebugOverlay();
    // Set when the shown entry's objective has been succeeded by the player, so a check mark is
    // drawn; it is never set for messages shown at once, later pages or free text.
    bool checkDue = false;
    const char* page = nullptr;
    QueueView shown = ObjectiveQueue();
    if (ObjectiveMessages.state.open) {
        QueueView q = ObjectiveQueue();
        // The page is taken before CountDown, which may close the window on this frame; the
        // AnyWindowOpen test below then skips drawing it.
        page = PageText(q);
        const MessageQueueState& s = ObjectiveMessages.state;
        if (CountDown(ObjectiveMessages.state, true) && s.current >= 0 && s.current < s.count &&
            s.current < MSG_OBJECTIVE_CAPACITY) {
            const MessageEntry& e = ObjectiveMessages.entries[s.current];
            checkDue = !ObjectiveMessages.pending && s.scroll == 0 && e.objective >= 0 &&
                       MsgWinObjectives.succeeded &&
                       MsgWinObjectives.succeeded(PlayerNation, e.objective);
        }
    }
    // When the info window is open it becomes the one drawn, and its own countdown runs as well.
    if (InfoMessages.state.open) {
        shown = InfoQueue();
        page = PageText(shown);
        CountDown(InfoMessages.state, false);
    }
    DrawStatusLine();
    if (!AnyWindowOpen())
        return;
    DrawWindow(shown, page);
    if (checkDue)
        DrawPicture(MSG_SPRITE_CHECK, MSG_CHECK_X, MSG_CHECK_Y, true);
}

void MsgWin_DrawCounters()
{
    // One label per counter: info first and objectives second, in the same order as counts and
    // ids.
    static char labels[2][16];
    const i32 counts[2] = {InfoMessages.state.unread, ObjectiveMessages.state.unread};
    const i32 ids[2] = {DASH_BOTTOM_INFO, DASH_BOTTOM_OBJECTIVES};
    bool drawn = false;
    for (i32 k = 0; k < 2; ++k) {
        i32 button = Widget_FrameButton(DASH_FRAME_BOTTOM, ids[k]);
        // A counter whose button is absent from the bottom frame is skipped.
        if (button <= 0 || !Widget_GetButton(button))
            continue;
        // A zero count shows an empty label rather than 0.
        if (counts[k] != 0)
            std::snprintf(labels[k], sizeof labels[k], "%d", counts[k]);
        else
            labels[k][0] = 0;
        Widget_SetButtonLabel(button, labels[k]);
        // Drawn with the dashboard's context, after which the caller's context is put back.
        UiContext kept = WidgetContext;
        Widget_SetContext(&DashboardContext);
        Widget_DrawButton(button);
        Widget_SetContext(&kept);
        drawn = true;
    }
    // Only the strip holding the counters is presented, and only when at least one button was
    // drawn.
    if (drawn && PanelBuffer)
        Blit_PresentPanelRect(0, COUNTER_STRIP_Y, PANEL_WIDTH, COUNTER_STRIP_H);
}

// ---------------------------------------------------------------------------
// Pictures and life cycle

void MsgWin_LoadSprites()
{
    for (i32 k = 0; k < MSG_SPRITES; ++k) {
        MessagePicture& p = MessageSprites[k];
        // Old pixels are freed first, so a reload does not keep two copies.
        if (p.pixels)
            OurMem_Free(&p.pixels, ERR_MEM_FREE);
        p = {};
        const char* path = Path_InData(MessageSpriteNames[k]);
        char kept[512];
        std::snprintf(kept, sizeof kept, "%s", path);
        i32 w = 0, h = 0, depth = 0;
        u16* pixels = File_LoadPictureWithDepth(kept, &w, &h, &depth);
        // Only 15-bit pictures are kept. Others are freed and reported like a missing file, and
        // the empty slot is then skipped by drawing.
        if (pixels && depth == 15 && w > 0 && h > 0) {
            p = {pixels, w, h};
            continue;
        }
        if (pixels)
            OurMem_Free(&pixels, ERR_MEM_FREE);
        char text[600];
        std::snprintf(text, sizeof text, "Message Sprite %s not found.", kept);
        SysWin_MessageBox(MainWindow, text, "Loading Error", SYS_MB_SYSTEMMODAL);
    }
}

void MsgWin_FreeSprites()
{
    for (i32 k = MSG_SPRITES - 1; k >= 0; --k) {
        MessagePicture& p = MessageSprites[k];
        if (p.pixels)
            OurMem_Free(&p.pixels, ERR_MEM_FREE);
        p = {};
    }
}

void MsgWin_Reset()
{
    // Both queues are emptied and closed, the state of a message shown at once is dropped, and the
    // status line is cleared.
    ResetQueue(ObjectiveQueue());
    ResetQueue(InfoQueue());
    ObjectiveMessages.freeText = 0;
    ObjectiveMessages.pending = 0;
    MsgWinObjectiveToggle = 0;
    StatusLine = {};
}

// ---------------------------------------------------------------------------
// Developer keys

void MsgWin_TestObjectiveMessage()
{
    char text[64];
    i32 objective = MsgWinTestIndex / MSG_OBJECTIVE_TYPES;
    i32 type = MsgWinTestIndex % MSG_OBJECTIVE_TYPES;
    // A test index with text is posted to the info queue whatever its type. One without text
    // closes the window, and either way the status line names the pair.
    if (MsgWinTestIndex >= 0 && MsgWinTestIndex < MSG_TEST_TEXTS && HasText(objective, type)) {
        MsgWin_PostInfo(objective, type);
        std::snprintf(text, sizeof text, "Obj : %i Type %i", objective, type);
    } else {
        MsgWin_Close();
        std::snprintf(text, sizeof text, "Obj : %i Type %i :  No Message", objective, type);
    }
    MsgWin_SetStatus(text, 0);
}

void MsgWin_TestNext()
{
    // The index may reach MSG_TEST_TEXTS, one past the last code, which the test then reports as
    // having no message.
    if (MsgWinTestIndex < MSG_TEST_TEXTS)
        ++MsgWinTestIndex;
}

void MsgWin_TestPrev()
{
    if (MsgWinTestIndex > 0)
        --MsgWinTestIndex;
}

namespace {
template <class Cursor, class Entries, class State> void QueueFields(Cursor& c, Entries& entries, State& s)
{
    // Packing and unpacking share this field order: every entry's objective and type, then the
    // state fields.
    for (auto& e : entries)
        c(e.objective)(e.type);
    c(s.count)(s.countdown)(s.current)(s.open)(s.continuation)(s.scroll)(s.moreBelow)(s.moreAbove)(s.unread);
}

// A queue read from a file keeps its count, shown entry and page inside
// the arrays they index (a shown entry past the count is what an empty
// queue keeps, and the window checks it against the count).
void KeepInBounds(MessageQueueState& s, i32 capacity)
{
    if (s.count < 0 || s.count > capacity)
        s.count = 0;
    // current may be -1 for nothing shown. A value out of range becomes the newest entry, or -1
    // for an empty queue.
    if (s.current < -1 || s.current >= capacity)
        s.current = s.count - 1;
    // A page out of range drops back to page 0 with no known continuations.
    if (s.scroll < 0 || s.scroll > MSG_LAST_PAGE)
        ClearScrollState(s);
}
}

// The message shown at once names a text slot of the running program, so
// the free-text slot and its pending flag are written 0.
void MsgWin_PackQueues(u8* objective, u8* information)
{
    PackCursor o{objective};
    QueueFields(o, ObjectiveMessages.entries, ObjectiveMessages.state);
    // Two i32 zeros follow the objective state, so the objective buffer holds two more fields than
    // the info buffer.
    o(i32{0})(i32{0});
    PackCursor i{information};
    QueueFields(i, InfoMessages.entries, InfoMessages.state);
}

void MsgWin_UnpackQueues(const u8* objective, const u8* information)
{
    UnpackCursor o{objective};
    QueueFields(o, ObjectiveMessages.entries, ObjectiveMessages.state);
    // Zeroed whatever the file holds, matching what packing writes. The bounds checks run
    // afterwards because the file decides count, current and scroll.
    ObjectiveMessages.freeText = 0;
    ObjectiveMessages.pending = 0;
    KeepInBounds(ObjectiveMessages.state, MSG_OBJECTIVE_CAPACITY);
    UnpackCursor i{information};
    QueueFields(i, InfoMessages.entries, InfoMessages.state);
    KeepInBounds(InfoMessages.state, MSG_INFO_CAPACITY);
}
