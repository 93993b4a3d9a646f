// The message window and the status line: the two queues, paging through a
// long text on a block font, the status line's own copy and its formats,
// tool-tips, clicks and the hit test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "campaign/mission.h"
#include "campaign/obj.h"
#include "engine/blit.h"
#include "engine/cursor.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/motif.h"
#include "engine/ssliste.h"
#include "engine/text.h"
#include "engine/view.h"
#include "engine/widget.h"
#include "interface/msgwin.h"
#include "sound/sndevent.h"
#include "tests/engine/testfont.h"
#include "tests/support/testkit.h"
#include "tools/dataset.h"

namespace {

// Each call to either sound spy appends one string here, so tests can compare the exact arguments
// or count repeats; SetUp clears it, and the click cases clear it again before each click.
std::vector<std::string> Sounds;
// The key is the same value MsgWin_PostObjectiveEvent receives: event 3 * 5 + 2 = 17 looks up
// objective 5 with type 2, and objectives 0 to 63 with types 0 and 1 fill keys 0 to 190.
std::map<i32, std::string> Texts;   // by 3 x objective + type
// -1 matches no objective, so SucceededOf reports every objective unfinished unless a test names
// one.
i32 SucceededObjective = -1;

// Installed in SetUp as the window's effect player, in place of SndEvent_PlayEffect, so no real
// sound plays.
void EffectSpy(i32 a, i32 b, i32 c)
{
    Sounds.push_back("effect " + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c));
}

// Records the three alert values plus the position and boat; the voices the queue test counts
// carry -1,-1,-1 there.
void AlertSpy(i32 a, i32 b, i32 c, i32 x, i32 y, i32 boat)
{
    Sounds.push_back("alert " + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) +
                     " at " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(boat));
}

// Returns null for any objective and type with no entry in Texts, which is the case where a post
// adds nothing to either queue.
const char* TextOf(i32 objective, i32 type)
{
    auto found = Texts.find(3 * objective + type);
    return found == Texts.end() ? nullptr : found->second.c_str();
}

// The first argument is ignored; only the objective number decides.
i32 SucceededOf(i32, i32 objective) { return objective == SucceededObjective ? 1 : 0; }

// A text of n lines, each ended by a carriage return.
std::string Lines(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "line " + std::to_string(i) + (i + 1 < n ? "\r" : "");
    return text;
}

// A text-table slot that the tests fill with their own free text through SetText; TearDown puts
// the table's own pointer back.
const i32 FREE_SLOT = VS_FLEETDESTROYED;

// Routes the window's sounds and objective lookups to the spies above, draws into a local zeroed
// view with a generated font and solid-colour sprites, and restores every global it touched in
// TearDown.
class MsgWinTest : public testing::Test {
protected:
    // Row-major, VIEW_BUFFER_WIDTH pixels per row, as Pixel indexes it.
    std::vector<u16> view = std::vector<u16>(VIEW_BUFFER_WIDTH * VIEW_BUFFER_HEIGHT, 0);
    // Owns the pixel storage that MessageSprites points into, so it must live until TearDown
    // clears those pictures.
    std::vector<std::vector<u16>> pictures;
    FontFile* font = nullptr;
    // Holds the table's pointer from the first SetText on each slot only, so a slot set twice
    // still gets its own text back.
    std::map<i32, char*> keptTexts;
    // Read when the fixture is built, before SetUp changes PlayerNation to 1.
    u8 keptPlayer = PlayerNation;

    void SetUp() override
    {
        // Reset comes first so queue and status state from an earlier test cannot leak into this
        // one.
        MsgWin_Reset();
        TooltipsOff = 0;
        Sounds.clear();
        Texts.clear();
        SucceededObjective = -1;
        // The spies are in place before anything is posted, so every sound of the test is
        // recorded.
        MsgWinSounds = {EffectSpy, AlertSpy};
        MsgWinObjectives = {TextOf, SucceededOf};
        // Zero offsets make sprites land at the fixed MSG_ coordinates; one test sets offsets to
        // check the shift.
        ViewBuffer = view.data();
        ViewState = {};
        // The font is written to a fresh directory and loaded back; the ASSERT ends SetUp if
        // loading fails, before any sprite is set.
        std::string root = TestKit_FreshTestDir("msgwin");
        DataSet_WriteFile(root, "TEST.F32", FontWriter_Write(TestFont()));
        font = Font_Load(DataSet_HostPath(root, "TEST.F32").c_str());
        ASSERT_NE(font, nullptr);
        FontBook = FontMain = font;
        // Each picture a solid block of its own colour; the background as
        // wide as the parchment the menus use.
        pictures.resize(MSG_SPRITES);
        for (i32 k = 0; k < MSG_SPRITES; ++k) {
            // The background is 480 by 160, the status strip 496 by 32, and every other sprite 18
            // by 18, each filled with its own Colour.
            i32 w = k == MSG_SPRITE_BACKGROUND ? 480 : k == MSG_SPRITE_STRIP ? 496 : 18;
            i32 h = k == MSG_SPRITE_BACKGROUND ? 160 : k == MSG_SPRITE_STRIP ? 32 : 18;
            pictures[k].assign(static_cast<size_t>(w * h), Colour(k));
            MessageSprites[k] = {pictures[k].data(), w, h};
        }
        PlayerNation = 1;
    }

    void TearDown() override
    {
        // Puts back the text-table pointers saved by SetText before the font and hooks are torn
        // down.
        for (auto& [slot, text] : keptTexts)
            TextTable[slot] = text;
        for (MessagePicture& p : MessageSprites)
            p = {};
        FontBook = FontMain = nullptr;
        Text_Free(font);
        ViewBuffer = nullptr;
        // The real sound and objective functions go back before the final Reset.
        MsgWinSounds = {SndEvent_PlayEffect, SndEvent_PlayAlert};
        MsgWinObjectives = {Obj_Text, Obj_IsSucceeded};
        MsgWin_Reset();
        PlayerNation = keptPlayer;
    }

    // A distinct colour per sprite, for example 0x0103 for sprite 3, lets Shows tell which sprite
    // covers a pixel; 0 stays the cleared view.
    static u16 Colour(i32 sprite) { return static_cast<u16>(0x0100 + sprite); }

    void SetText(i32 slot, const std::string& text)
    {
        // count() keeps the first saved pointer from being replaced by a test's own text on a
        // second call.
        if (!keptTexts.count(slot))
            keptTexts[slot] = TextTable[slot];
        // Static, so each string's storage outlives the call and stays valid while TextTable
        // points at it; the pointer is taken again after each assignment.
        static std::map<i32, std::string> store;
        store[slot] = text;
        TextTable[slot] = store[slot].data();
    }

    u16 Pixel(i32 x, i32 y) const { return view[static_cast<size_t>(y) * VIEW_BUFFER_WIDTH + x]; }
    // Checks the pixel one in from the corner, so a sprite drawn with its top-left at x, y is
    // found by its interior.
    bool Shows(i32 sprite, i32 x, i32 y) const { return Pixel(x + 1, y + 1) == Colour(sprite); }
    // Scans a w by h rectangle and returns at the first pixel in the text colour.
    bool Inked(i32 x0, i32 y0, i32 w, i32 h) const
    {
        for (i32 y = y0; y < y0 + h; ++y)
            for (i32 x = x0; x < x0 + w; ++x)
                if (Pixel(x, y) == MSG_TEXT_COLOUR)
                    return true;
        return false;
    }
    void Frame()
    {
        // The view is cleared before each draw, so a sprite left from the previous frame cannot
        // pass a Shows check.
        std::fill(view.begin(), view.end(), 0);
        MsgWin_Draw();
    }
    // Counts only exact matches, so an alert with other values is not counted.
    i32 Count(const std::string& sound) const
    {
        i32 n = 0;
        for (const std::string& s : Sounds)
            n += s == sound;
        return n;
    }
};

// Both voices are alerts with position and boat -1, tied to no place on the map.
const std::string ACTIVATION_VOICE = "alert 8,12,0 at -1,-1,-1";
const std::string REALISATION_VOICE = "alert 8,10,0 at -1,-1,-1";

TEST_F(MsgWinTest, QueuesKeepTheirMessagesAndCountUnread)
{
    // Every objective gets a type 0 and a type 1 text; type 2 is left empty on purpose.
    for (i32 objective = 0; objective < 64; ++objective) {
        Texts[3 * objective] = "go";
        Texts[3 * objective + 1] = "done";
    }
    // 65 activations: 64 kept and unread, the 65th dropped without a word.
    for (i32 k = 0; k < 65; ++k)
        MsgWin_PostObjectiveEvent(3 * (k % 64));
    // The 65th post leaves count and unread at 64 and plays no voice, as the voice count shows.
    EXPECT_EQ(ObjectiveMessages.state.count, 64);
    EXPECT_EQ(ObjectiveMessages.state.unread, 64);
    EXPECT_EQ(Count(ACTIVATION_VOICE), 64);
    // 11 realisations: the oldest goes, unread and voices stop at 10.
    for (i32 k = 0; k < 11; ++k)
        MsgWin_PostObjectiveEvent(3 * k + 1);
    // The realisation queue holds ten: the first post, objective 0, is dropped, so the entries run
    // from objective 1 to objective 10.
    EXPECT_EQ(InfoMessages.state.count, 10);
    EXPECT_EQ(InfoMessages.entries[0].objective, 1);
    EXPECT_EQ(InfoMessages.entries[9].objective, 10);
    EXPECT_EQ(InfoMessages.state.unread, 10);
    EXPECT_EQ(Count(REALISATION_VOICE), 10);
    // An objective without a text of the type posts nothing.
    MsgWin_PostObjectiveEvent(3 * 5 + 2);
    // Still false, since the earlier posts were all read off a queue that was never left pending
    // by type 2.
    EXPECT_FALSE(ObjectiveMessages.pending);

    // Opening one window closes the other, on its newest entry, all read.
    MsgWin_OpenObjectives();
    // The window opens on the newest entry, index 63, marks everything read and starts its
    // countdown.
    EXPECT_TRUE(ObjectiveMessages.state.open);
    EXPECT_EQ(ObjectiveMessages.state.current, 63);
    EXPECT_EQ(ObjectiveMessages.state.unread, 0);
    EXPECT_EQ(ObjectiveMessages.state.countdown, MSG_OPEN_FRAMES);
    EXPECT_EQ(MsgWinObjectiveToggle, 1);
    MsgWin_OpenInfo();
    EXPECT_FALSE(ObjectiveMessages.state.open);
    EXPECT_TRUE(InfoMessages.state.open);
    EXPECT_EQ(MsgWinObjectiveToggle, 0);
    // Realisations into the open window show at once and are not counted.
    MsgWin_PostObjectiveEvent(3 * 20 + 1);
    // The new entry pushes out the oldest and becomes index 9, shown at once because the window is
    // open.
    EXPECT_EQ(InfoMessages.state.current, 9);
    EXPECT_EQ(InfoMessages.entries[9].objective, 20);
    EXPECT_EQ(InfoMessages.state.unread, 0);

    // The objective window asked for on an empty queue: the toggle only.
    MsgWin_Reset();
    // After Reset both queues are empty, so only the toggle changes and the window stays shut.
    MsgWin_OpenObjectives();
    EXPECT_FALSE(ObjectiveMessages.state.open);
    EXPECT_EQ(MsgWinObjectiveToggle, 1);
    MsgWin_Close();
    EXPECT_EQ(MsgWinObjectiveToggle, 0);
}

TEST_F(MsgWinTest, MessagesShownAtOnceReplaceTheQueueAndHoldTheEnd)
{
    Texts[3 * 7 + 1] = "seven done";
    Texts[0] = "first";
    MsgWin_PostObjectiveEvent(0);
    MsgWin_PostObjectiveEvent(0);
    // ShowNow throws away the two queued posts and keeps one entry with objective -1, holding the
    // slot as slot + 1 so that 0 can mean no free text.
    SetText(FREE_SLOT, "Your fleet is lost");
    MsgWin_ShowNow(-1, 0, FREE_SLOT);
    EXPECT_EQ(ObjectiveMessages.state.count, 1);
    EXPECT_EQ(ObjectiveMessages.entries[0].objective, -1);
    EXPECT_EQ(ObjectiveMessages.freeText, FREE_SLOT + 1);
    EXPECT_TRUE(ObjectiveMessages.state.open);
    EXPECT_EQ(ObjectiveMessages.state.countdown, MSG_SHOW_NOW_FRAMES);
    EXPECT_TRUE(MsgWin_ShowNowOpen());
    EXPECT_STREQ(MsgWin_ShownText(), "Your fleet is lost");

    // A post while it is up waits behind it, unread, and the window stays.
    MsgWin_PostObjectiveEvent(0);
    // The post goes in behind the shown text as entry 1, while current stays on entry 0.
    EXPECT_EQ(ObjectiveMessages.state.count, 2);
    EXPECT_EQ(ObjectiveMessages.state.current, 0);
    EXPECT_EQ(ObjectiveMessages.state.unread, 1);
    EXPECT_TRUE(MsgWin_ShowNowOpen());
    // Its countdown closes it, and only then is the mission free to end.
    for (i32 f = 0; f < MSG_SHOW_NOW_FRAMES - 1; ++f)
        MsgWin_Draw();
    EXPECT_TRUE(MsgWin_ShowNowOpen());
    MsgWin_Draw();
    EXPECT_FALSE(MsgWin_ShowNowOpen());
    EXPECT_FALSE(ObjectiveMessages.state.open);

    struct Case {
        i32 objective, failed;
        i32 countdown;
        i32 freeText;   // slot + 1, 0 none
        i32 entryObjective;
    };
    // Objective 7 has a realisation text, so the end message shows that entry for MSG_END_FRAMES;
    // objective 8 has none, and like -1 falls back to the accomplished or failed free text for
    // MSG_SHOW_NOW_FRAMES.
    const Case cases[] = {
        {7, 0, MSG_END_FRAMES, 0, 7},
        {7, 1, MSG_END_FRAMES, 0, 7},
        {8, 0, MSG_SHOW_NOW_FRAMES, VS_MISSIONACCOMPLISHED + 1, -1},
        {8, 1, MSG_SHOW_NOW_FRAMES, VS_MISSIONFAILED + 1, -1},
        {-1, 1, MSG_SHOW_NOW_FRAMES, VS_MISSIONFAILED + 1, -1},
    };
    for (const Case& c : cases) {
        MsgWin_ShowEndMessage(c.objective, c.failed);
        EXPECT_EQ(ObjectiveMessages.state.countdown, c.countdown) << c.objective;
        EXPECT_EQ(ObjectiveMessages.freeText, c.freeText) << c.objective;
        EXPECT_EQ(ObjectiveMessages.entries[0].objective, c.entryObjective) << c.objective;
        EXPECT_TRUE(MsgWin_ShowNowOpen());
    }
}

TEST_F(MsgWinTest, LongTextsPageWithTheirArrows)
{
    struct Page {
        bool up, down;
    };
    struct Case {
        int lines;
        std::vector<Page> pages;
    };
    // Four lines fit one page; nine lines take three pages; forty lines stop at six pages.
    const Case cases[] = {
        {4, {{false, false}}},
        {9, {{false, true}, {true, true}, {true, false}}},
        // Six pages at most: the sixth ends the message.
        {40, {{false, true}, {true, true}, {true, true}, {true, true}, {true, true}, {true, false}}},
    };
    for (const Case& c : cases) {
        MsgWin_Reset();
        SetText(FREE_SLOT, Lines(c.lines));
        MsgWin_ShowNow(-1, 0, FREE_SLOT);
        for (size_t p = 0; p < c.pages.size(); ++p) {
            Frame();
            const Page& page = c.pages[p];
            const std::string where = std::to_string(c.lines) + " lines, page " + std::to_string(p);
            // scroll counts pages from 0, so it equals the page index after each Frame.
            EXPECT_EQ(ObjectiveMessages.state.scroll, static_cast<i32>(p)) << where;
            EXPECT_EQ(ObjectiveMessages.state.moreBelow, page.down) << where;
            EXPECT_EQ(ObjectiveMessages.state.moreAbove, page.up) << where;
            EXPECT_EQ(Shows(MSG_SPRITE_SCROLL_DOWN, MSG_BUTTON_X, MSG_SCROLL_DOWN_Y), page.down) << where;
            EXPECT_EQ(Shows(MSG_SPRITE_SCROLL_UP, MSG_BUTTON_X, MSG_SCROLL_UP_Y), page.up) << where;
            // The more marker is inked exactly when a page lies below.
            EXPECT_EQ(Inked(MSG_MORE_X, MSG_MORE_Y, 30, TEST_FONT_HEIGHT), page.down) << where;
            EXPECT_TRUE(Inked(MSG_TEXT_X, MSG_TEXT_Y, MSG_TEXT_W, 10)) << where;
            EXPECT_TRUE(Shows(MSG_SPRITE_CLOSE, MSG_BUTTON_X, MSG_CLOSE_Y));
            // Returns 1 and moves on while a page lies below; on the last page it returns 0.
            EXPECT_EQ(MsgWin_ScrollDown(), page.down ? 1 : 0) << where;
        }
        // Back up to the start, page by page.
        for (size_t p = c.pages.size() - 1; p > 0; --p) {
            Frame();
            EXPECT_EQ(MsgWin_ScrollUp(), 1);
        }
        // At page 0 there is nothing above, so ScrollUp returns 0 and the text starts at its first
        // line again.
        EXPECT_EQ(MsgWin_ScrollUp(), 0);
        EXPECT_EQ(std::string(MsgWin_ShownText()).substr(0, 6), "line 0");
    }
}

TEST_F(MsgWinTest, WindowDrawsItsArrowsTheCheckMarkAndRaisesTheStatusLine)
{
    // The second post is objective 1, which SucceededOf reports done, so its entry earns the check
    // mark.
    Texts[0] = "one";
    Texts[3] = "two";
    SucceededObjective = 1;
    MsgWin_PostObjectiveEvent(0);
    MsgWin_PostObjectiveEvent(3);
    // The 0 plays no sound, as the tool-tip test later relies on.
    MsgWin_SetStatus("note", 0);
    Frame();
    EXPECT_TRUE(Shows(MSG_SPRITE_STRIP, MSG_STRIP_X, MSG_STRIP_Y));
    EXPECT_TRUE(Inked(MSG_STATUS_X, MSG_STATUS_Y, 100, TEST_FONT_HEIGHT));
    MsgWin_OpenObjectives();
    Frame();
    EXPECT_TRUE(Shows(MSG_SPRITE_BACKGROUND, MSG_WINDOW_X, MSG_WINDOW_Y));
    // Opening shows the newest entry, index 1, so previous is drawn and next is not.
    EXPECT_TRUE(Shows(MSG_SPRITE_PREVIOUS, MSG_BUTTON_X, MSG_PREVIOUS_Y));
    EXPECT_FALSE(Shows(MSG_SPRITE_NEXT, MSG_BUTTON_X, MSG_NEXT_Y));
    EXPECT_TRUE(Shows(MSG_SPRITE_CHECK, MSG_CHECK_X, MSG_CHECK_Y));
    // With the window open the strip and its text move to the raised position, and no copy of the
    // strip is left just above its lowered place.
    EXPECT_TRUE(Shows(MSG_SPRITE_STRIP, MSG_STRIP_X, MSG_STRIP_RAISED_Y));
    EXPECT_FALSE(Shows(MSG_SPRITE_STRIP, MSG_STRIP_X, MSG_STRIP_Y - 8));
    EXPECT_TRUE(Inked(MSG_STATUS_X, MSG_STATUS_RAISED_Y, 100, TEST_FONT_HEIGHT));
    // Returns 1 on moving to entry 0, whose objective is not done, so the check mark goes and next
    // appears.
    EXPECT_EQ(MsgWin_PrevMessage(), 1);
    Frame();
    EXPECT_FALSE(Shows(MSG_SPRITE_PREVIOUS, MSG_BUTTON_X, MSG_PREVIOUS_Y));
    EXPECT_TRUE(Shows(MSG_SPRITE_NEXT, MSG_BUTTON_X, MSG_NEXT_Y));
    EXPECT_FALSE(Shows(MSG_SPRITE_CHECK, MSG_CHECK_X, MSG_CHECK_Y));
    // The sub-cell offset moves everything with the shown view.
    ViewState.offsetX = 31;
    ViewState.offsetY = 7;
    Frame();
    EXPECT_TRUE(Shows(MSG_SPRITE_CLOSE, MSG_BUTTON_X + 31, MSG_CLOSE_Y + 7));
}

TEST_F(MsgWinTest, StatusLineKeepsItsOwnBoundedCopy)
{
    std::string longText(300, 'x');
    // Index 254 is the 255th character, the last one the copy keeps, so a cut one character early
    // or late would fail the comparison.
    longText[254] = 'y';
    std::string kept = longText;
    MsgWin_SetStatus(longText.c_str(), 1);
    longText.assign(300, 'z');   // the caller's buffer changes
    EXPECT_EQ(std::string(StatusLine.text), kept.substr(0, 255));
    EXPECT_EQ(StatusLine.framesLeft, MSG_STATUS_FRAMES);
    // A 1 as second argument plays effect 0,5,0 once.
    EXPECT_EQ(Sounds, std::vector<std::string>{"effect 0,5,0"});

    struct Case {
        const char* format;
        const char* shown;
    };
    // Only one integer conversion, %i, %d or %u, takes the 42, and %% gives one percent sign; any
    // other format, a second conversion, a width or a lone trailing percent leaves the whole
    // format shown as written.
    const Case formats[] = {
        {"Speed %i", "Speed 42"}, {"%d%%", "42%"},      {"%u knots", "42 knots"}, {"plain", "plain"},
        {"%s", "%s"},             {"%n", "%n"},         {"%i%i", "%i%i"},         {"%x", "%x"},
        {"%5d", "%5d"},           {"50%", "50%"},
    };
    for (const Case& c : formats) {
        MsgWin_SetStatusf(c.format, 0, 42);
        EXPECT_STREQ(StatusLine.text, c.shown) << c.format;
    }
    // The name goes in upper case and only in the order %s then %d; any other shape is shown as
    // written.
    const Case upper[] = {
        {"%s has %d", "BRIGANTINE has 7"}, {"%d %s", "%d %s"}, {"%s", "%s"}, {"%s %s", "%s %s"},
    };
    for (const Case& c : upper) {
        MsgWin_SetStatusUpper(c.format, "Brigantine", 7);
        EXPECT_STREQ(StatusLine.text, c.shown) << c.format;
    }
    std::string longName(400, 'a');
    // A 400-character name still leaves exactly 255 characters in the line.
    MsgWin_SetStatusUpper("%s %i", longName.c_str(), 1);
    EXPECT_EQ(std::strlen(StatusLine.text), 255u);
    // Shown for 100 frames.
    for (i32 f = 0; f < MSG_STATUS_FRAMES; ++f)
        MsgWin_Draw();
    EXPECT_FALSE(StatusLine.on);
}

TEST_F(MsgWinTest, TooltipsFollowTheButtonsPicture)
{
    // Two motif slots borrowed for the test; their entries, the first tool-tip link, button 1 and
    // the counts are all saved here and restored at the end.
    const i32 SLOT = 200, BARE_SLOT = 201, TIP = 5;
    std::vector<u16> pixels(4, 1);
    MotifSlot keptSlots[2] = {MotifTable[SLOT], MotifTable[BARE_SLOT]};
    MotifTable[SLOT] = {};
    // Both slots carry the same file name, but only SLOT gets pixels, so only SLOT can report a
    // tool-tip.
    std::snprintf(MotifTable[SLOT].name, MOTIF_NAME_SIZE, "%s", "DATA\\INTERF\\W1ETATD.TGA");
    MotifTable[SLOT].pixels = pixels.data();
    MotifTable[SLOT].width = MotifTable[SLOT].height = 2;
    MotifTable[BARE_SLOT] = {};
    std::snprintf(MotifTable[BARE_SLOT].name, MOTIF_NAME_SIZE, "%s", "DATA\\INTERF\\W1ETATD.TGA");
    TooltipLink keptLink = TooltipLinks[0];
    i32 keptLinks = TooltipLinkCount;
    // The link names the file without its directory, yet matches the slot's full path.
    TooltipLinks[0] = {"W1ETATD.TGA", TIP};
    TooltipLinkCount = 1;
    UiButton button = {};
    // The top bit set with the slot in the low bits is the fill form from which
    // MsgWin_ShowTooltip(1) reaches the button's picture and so its tool-tip 5.
    button.fill = static_cast<i32>(0x80000000u | SLOT);
    UiButton* keptButton = ButtonTable[1];
    i32 keptCount = ButtonCount;
    ButtonTable[1] = &button;
    ButtonCount = 1;
    SetText(VS_IB_FIRST + TIP, "State of the boat");
    SetText(VS_INFOBULLEON, "Tips on");
    SetText(VS_INFOBULLEOFF, "Tips off");

    EXPECT_EQ(MsgWin_TooltipOfPicture(SLOT), TIP);
    EXPECT_EQ(MsgWin_TooltipOfPicture(BARE_SLOT), -1);   // no picture in the slot
    MsgWin_ShowTooltip(1);
    EXPECT_TRUE(StatusLine.on);
    EXPECT_TRUE(StatusLine.tooltip);
    EXPECT_STREQ(StatusLine.text, "State of the boat");
    // Hiding clears the line only while it holds a tool-tip, as the next step shows.
    MsgWin_HideTooltip();
    EXPECT_FALSE(StatusLine.on);
    // A status that is no tool-tip is not hidden by the panel.
    MsgWin_SetStatus("Refused", 0);
    MsgWin_HideTooltip();
    EXPECT_TRUE(StatusLine.on);

    // Turning tool-tips off announces it, and after that MsgWin_ShowTooltip leaves the line off.
    MsgWin_ToggleTooltips();
    EXPECT_STREQ(StatusLine.text, "Tips off");
    MsgWin_ClearStatus();
    MsgWin_ShowTooltip(1);
    EXPECT_FALSE(StatusLine.on);
    MsgWin_ToggleTooltips();
    EXPECT_STREQ(StatusLine.text, "Tips on");
    // Neither tool-tips nor the toggle played any sound.
    EXPECT_TRUE(Sounds.empty());

    ButtonTable[1] = keptButton;
    ButtonCount = keptCount;
    TooltipLinks[0] = keptLink;
    TooltipLinkCount = keptLinks;
    MotifTable[SLOT] = keptSlots[0];
    MotifTable[BARE_SLOT] = keptSlots[1];
}

TEST_F(MsgWinTest, ClicksActOnTheButtonColumnWithTheirSounds)
{
    for (i32 k = 0; k < 3; ++k)
        Texts[3 * k] = "message";
    struct Case {
        i32 y;
        i32 current;     // the entry shown before the click
        i32 scroll;
        i32 moreBelow, moreAbove;
        const char* sound;   // "" none
        i32 currentAfter, scrollAfter;
        bool openAfter;
    };
    // At x 540 the buttons sit at y 460 close, 480 previous, 500 scroll up, 520 scroll down and
    // 545 next; a button acts with its sound only when its move is possible, else nothing happens,
    // and y 534 falls between buttons.
    const Case cases[] = {
        {460, 2, 0, 0, 0, "effect 0,1,0", 2, 0, false},   // close
        {480, 2, 0, 0, 0, "effect 0,4,0", 1, 0, true},    // previous
        {480, 0, 0, 0, 0, "", 0, 0, true},                // previous at the first: nothing
        {500, 1, 1, 0, 1, "effect 0,10,0", 1, 0, true},   // scroll up
        {500, 1, 0, 0, 0, "", 1, 0, true},
        {520, 1, 0, 1, 0, "effect 0,4,0", 1, 1, true},    // scroll down
        {520, 1, 0, 0, 0, "", 1, 0, true},
        {545, 1, 0, 0, 0, "effect 0,4,0", 2, 0, true},    // next
        {545, 2, 0, 0, 0, "", 2, 0, true},
        {534, 1, 0, 0, 0, "", 1, 0, true},                // between the buttons
    };
    for (const Case& c : cases) {
        MsgWin_Reset();
        for (i32 k = 0; k < 3; ++k)
            MsgWin_PostObjectiveEvent(3 * k);
        MsgWin_OpenObjectives();
        // The state is set by hand so each case starts from the entry and scroll flags it names.
        MessageQueueState& s = ObjectiveMessages.state;
        s.current = c.current;
        s.scroll = c.scroll;
        s.moreBelow = c.moreBelow;
        s.moreAbove = c.moreAbove;
        Sounds.clear();
        InputState.cursorX = 540;
        InputState.cursorY = c.y;
        // The hovered pick must be of the message-window kind; the last check shows a click with
        // pick 0 leaves the window open.
        HoverPickId = PICK_MESSAGE_WINDOW << PICK_KIND_SHIFT | 1;
        MsgWin_OnClick();
        EXPECT_EQ(Sounds.empty() ? "" : Sounds[0], c.sound) << c.y;
        EXPECT_EQ(s.current, c.currentAfter) << c.y;
        EXPECT_EQ(s.scroll, c.scrollAfter) << c.y;
        EXPECT_EQ(s.open != 0, c.openAfter) << c.y;
    }
    // Another pick kind under the cursor: no click.
    MsgWin_OpenObjectives();
    HoverPickId = 0;
    InputState.cursorY = 460;
    MsgWin_OnClick();
    EXPECT_TRUE(ObjectiveMessages.state.open);
}

TEST_F(MsgWinTest, HitTestCoversTheBackgroundAndTheButtonColumn)
{
    Texts[0] = "message";
    struct Case {
        i32 x, y, hit;
    };
    // The background covers x 32 to 511 from y 440 down to 599, and at x 540 the button column
    // reaches x 553 and spans y 451 to 555; each miss lies one step past one of these edges.
    const Case cases[] = {
        {32, 440, 1},  {511, 599, 1}, {512, 500, -1}, {540, 451, 1}, {553, 555, 1},
        {554, 500, -1}, {540, 449, -1}, {540, 556, -1}, {31, 500, -1}, {300, 439, -1},
    };
    // With no window open every point misses, so no cursor is set first.
    EXPECT_EQ(MsgWin_HitTest(), -1);   // no window open
    MsgWin_PostObjectiveEvent(0);
    MsgWin_OpenObjectives();
    for (const Case& c : cases) {
        InputState.cursorX = c.x;
        InputState.cursorY = c.y;
        EXPECT_EQ(MsgWin_HitTest(), c.hit) << c.x << "," << c.y;
    }
}

TEST(MessageQueueRecords, FieldsFollowTheSavedOrder)
{
    // The layout must match saved games: 512 bytes of entries hold 64 entries of 8 bytes, then a
    // 52-byte state, freeText and pending make 572; the info queue's 80 bytes hold 10 entries
    // before its own 52-byte state, making 132.
    EXPECT_EQ(sizeof(ObjectiveMessageQueue), 572u);
    EXPECT_EQ(sizeof(InfoMessageQueue), 132u);
    EXPECT_EQ(offsetof(ObjectiveMessageQueue, state), 512u);
    EXPECT_EQ(offsetof(ObjectiveMessageQueue, freeText), 564u);
    EXPECT_EQ(offsetof(ObjectiveMessageQueue, pending), 568u);
    EXPECT_EQ(offsetof(InfoMessageQueue, state), 80u);
    EXPECT_EQ(offsetof(MessageQueueState, countdown), 4u);
    EXPECT_EQ(offsetof(MessageQueueState, open), 12u);
    // continuation starts at 16 and scroll at 36, which leaves 20 bytes for continuation.
    EXPECT_EQ(offsetof(MessageQueueState, continuation), 16u);
    EXPECT_EQ(offsetof(MessageQueueState, scroll), 36u);
    EXPECT_EQ(offsetof(MessageQueueState, unread), 48u);
}

TEST(MessageQueueRecords, AStaleContinuationFromASavedGameShowsTheFirstPage)
{
    MsgWin_Reset();
    // Static, so the text stays valid while the table points at it; the table's own pointer goes
    // back before the final Reset.
    static char text[] = "short";
    char* kept = TextTable[VS_FLEETDESTROYED];
    TextTable[VS_FLEETDESTROYED] = text;
    MsgWin_ShowNow(-1, 0, VS_FLEETDESTROYED);
    // Page 2 with a continuation of 5000 points far past the five-character text, as a stale saved
    // game might; the window shows the first page and sets scroll back to 0.
    ObjectiveMessages.state.scroll = 2;
    ObjectiveMessages.state.continuation[1] = 5000;
    EXPECT_STREQ(MsgWin_ShownText(), "short");
    EXPECT_EQ(ObjectiveMessages.state.scroll, 0);
    TextTable[VS_FLEETDESTROYED] = kept;
    MsgWin_Reset();
}

} // namespace
