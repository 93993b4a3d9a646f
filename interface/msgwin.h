// The message window and the status line. The status line shows one short
// text under the map for a while (confirmations, refusals, tool-tips,
// developer notes); the message window is a parchment over the lower map
// that pages through the mission's objective messages, kept in two queues:
// activations (up to 64) and realisations (the 10 latest).
#pragma once

#include "platform/systypes.h"

enum : i32 {
    MSG_OBJECTIVE_CAPACITY = 64,
    MSG_INFO_CAPACITY = 10,
    MSG_CONTINUATIONS = 5,
    MSG_LAST_PAGE = MSG_CONTINUATIONS,   // pages 0 to 5: a longer text is cut
    MSG_OPEN_FRAMES = 3000,
    MSG_SHOW_NOW_FRAMES = 100,
    MSG_END_FRAMES = 750,
    MSG_STATUS_FRAMES = 100,
    MSG_STATUS_SIZE = 256,
    MSG_SPRITES = 18,
    MSG_TEST_TEXTS = 192,   // three texts for each of 64 objectives
    MSG_OBJECTIVE_TYPES = 3,
};

enum MessageType : i32 { MSG_ACTIVATION = 0, MSG_REALISATION = 1, MSG_FAILURE = 2 };

// The pictures of the window, in load order.
enum MessageSprite : i32 {
    MSG_SPRITE_BACKGROUND = 0,
    MSG_SPRITE_STRIP = 1,
    MSG_SPRITE_PREVIOUS = 3,    // the N variants; P and L lie either side
    MSG_SPRITE_NEXT = 6,
    MSG_SPRITE_SCROLL_UP = 9,
    MSG_SPRITE_SCROLL_DOWN = 12,
    MSG_SPRITE_CLOSE = 15,
    MSG_SPRITE_CHECK = 17,
};

// Geometry in pixels of the shown map view.
enum : i32 {
    MSG_WINDOW_X = 32, MSG_WINDOW_Y = 440,
    MSG_TEXT_X = 66, MSG_TEXT_Y = 456, MSG_TEXT_W = 462, MSG_TEXT_H = 78, MSG_TEXT_LINES = 4,
    MSG_BUTTON_X = 536, MSG_BUTTONS_LEFT = 535, MSG_BUTTONS_RIGHT = 553,
    MSG_BUTTONS_TOP = 450, MSG_BUTTONS_BOTTOM = 555,
    MSG_CLOSE_Y = 451, MSG_PREVIOUS_Y = 473, MSG_SCROLL_UP_Y = 495, MSG_SCROLL_DOWN_Y = 514,
    MSG_NEXT_Y = 538, MSG_MORE_X = 478, MSG_MORE_Y = 534, MSG_CHECK_X = 49, MSG_CHECK_Y = 456,
    MSG_STRIP_X = 32, MSG_STRIP_Y = 532, MSG_STRIP_RAISED_Y = 396,
    MSG_STATUS_X = 60, MSG_STATUS_Y = 542, MSG_STATUS_RAISED_Y = 406,
};
enum : u16 { MSG_TEXT_COLOUR = 0x3526, MSG_PICTURE_KEY = 0x7C1F };

// One queued message: objective 0..63 and its MessageType, or objective -1
// for the queue's free text.
struct MessageEntry {
    i32 objective;
    i32 type;
};
static_assert(sizeof(MessageEntry) == 8);

// What both queues keep after their entries. Saved games hold the queues
// whole, so no host pointer: a continuation is the byte offset in the shown
// text where page k + 1 begins (-1 none).
struct MessageQueueState {
    i32 count;
    i32 countdown;   // frames until the open window closes by itself
    i32 current;     // the entry shown
    i32 open;
    i32 continuation[MSG_CONTINUATIONS];
    i32 scroll;      // the page of the shown message
    i32 moreBelow;
    i32 moreAbove;
    i32 unread;
};

struct ObjectiveMessageQueue {
    MessageEntry entries[MSG_OBJECTIVE_CAPACITY];
    MessageQueueState state;
    i32 freeText;   // TextTable slot + 1 of a message shown at once, 0 none
    i32 pending;    // a message shown at once is still up
};
struct InfoMessageQueue {
    MessageEntry entries[MSG_INFO_CAPACITY];
    MessageQueueState state;
};
static_assert(sizeof(ObjectiveMessageQueue) == 572, "the saved objective queue");
static_assert(sizeof(InfoMessageQueue) == 132, "the saved info queue");

extern ObjectiveMessageQueue ObjectiveMessages;
extern InfoMessageQueue InfoMessages;

// Set whenever the objective window is asked for, cleared when a window closes.
extern i32 MsgWinObjectiveToggle;

struct StatusLineRecord {
    char text[MSG_STATUS_SIZE];   // its own copy of what it shows
    i32 framesLeft;
    i32 on;
    i32 tooltip;                  // the text shown is a tool-tip
};
extern StatusLineRecord StatusLine;
// 0: tool-tips shown; 1: off.
extern i32 TooltipsOff;
extern i32 MsgWinTestIndex;

struct MessagePicture {
    u16* pixels;
    i32 width;
    i32 height;
};
extern MessagePicture MessageSprites[MSG_SPRITES];
extern const char* const MessageSpriteNames[MSG_SPRITES];

// The sounds the window makes; tests may put their own.
struct MsgWinSoundCalls {
    void (*effect)(i32 a, i32 b, i32 c);
    void (*alert)(i32 a, i32 b, i32 c, i32 x, i32 y, i32 boat);
};
extern MsgWinSoundCalls MsgWinSounds;
// The player's objectives as the window reads them: a message text (null:
// none) and success; the objectives' own by default.
struct MsgWinObjectiveReads {
    const char* (*text)(i32 objective, i32 type);
    i32 (*succeeded)(i32 nation, i32 objective);
};
extern MsgWinObjectiveReads MsgWinObjectives;

// The status line: text copied (255 characters at most) and shown for 100
// frames; withSound plays the interface effect.
void MsgWin_SetStatus(const char* text, i32 withSound);
// format's one %i, %d or %u takes value (%% is a percent sign); a format with
// any other conversion is shown as written.
void MsgWin_SetStatusf(const char* format, i32 withSound, u16 value);
// format's %s takes name in upper case, then one %i, %d or %u takes value;
// without sound.
void MsgWin_SetStatusUpper(const char* format, const char* name, i32 value);
void MsgWin_ClearStatus();

// code = 3 x objective + MessageType, from the player's objectives.
void MsgWin_PostObjectiveEvent(i32 code);
void MsgWin_PostInfo(i32 objective, i32 type);
// The objective queue becomes this one message, shown at once and pending:
// the free text of TextTable slot textId when it is 0 or more, else the
// objective's text of the type.
void MsgWin_ShowNow(i32 objective, i32 type, i32 textId);
// 1 while a message shown at once is still up.
i32 MsgWin_ShowNowOpen();
void MsgWin_ShowEndMessage(i32 objective, i32 failed);

void MsgWin_OpenObjectives();
void MsgWin_OpenInfo();
void MsgWin_Close();
// Each returns 1 when it changed something.
i32 MsgWin_PrevMessage();
i32 MsgWin_NextMessage();
i32 MsgWin_ScrollUp();
i32 MsgWin_ScrollDown();

// Once per composed frame.
void MsgWin_Draw();
// 1 when a window is open and the cursor lies on it, else -1.
i32 MsgWin_HitTest();
// Click handler of the message window's pick kind.
void MsgWin_OnClick();
void MsgWin_DrawCounters();
void MsgWin_LoadSprites();
void MsgWin_FreeSprites();

// The text shown on the window's page (null: none), from the open queue.
const char* MsgWin_ShownText();

void MsgWin_ShowTooltip(i32 button);
void MsgWin_HideTooltip();
void MsgWin_ToggleTooltips();
// The tool-tip number linked to the motif slot's picture, or -1.
i32 MsgWin_TooltipOfPicture(i32 slot);

// Developer keys of the sea game.
void MsgWin_TestObjectiveMessage();
void MsgWin_TestNext();
void MsgWin_TestPrev();

// Mission start and end: no message shown or pending.
void MsgWin_Reset();

// The objective message queue (572 bytes, its pending flag written 0) and
// the information message queue (132 bytes) as a saved game keeps them.
void MsgWin_PackQueues(u8* objective, u8* information);
void MsgWin_UnpackQueues(const u8* objective, const u8* information);
