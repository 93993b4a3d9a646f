/*
 * Gtest cases drive the widget layer. They cover frames that save and restore the pixels under
 * them, bevelled buttons with text or icon labels, the mouse zones behind buttons, the limits on
 * frames and buttons, cut labels and the one-line editor run by scripted keys and clicks.
 * WidgetTest starts the shell, loads a test font and installs a 200 x 100 pixel buffer as the
 * drawing context. It records the live memory blocks so each case can check that it leaked
 * nothing. Its TearDown closes frames and frees buttons, zones and edit settings so the next case
 * starts clean. The editor cases instead start their own headless session for each case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/font.h"
#include "engine/motif.h"
#include "engine/mousezone.h"
#include "engine/ourmem.h"
#include "engine/text.h"
#include "engine/state.h"
#include "engine/widget.h"
#include "tests/engine/shellfixture.h"
#include "tests/engine/testfont.h"
#include "tools/dataset.h"
#include "tools/tgawriter.h"

// The three colours differ, so any pixel shows whether it came from the light bevel, the dark
// bevel or the fill.
static const i32 Light = 0x1111, Dark = 0x2222, Fill = 0x3333;
static const u16 LabelColour = 0x7F4F;

// The fixture draws into a buffer of 200 pixels per row, a width that the pixel checks below rely
// on.
class WidgetTest : public ShellTest {
protected:
    // The shell, a 200 x 100 buffer and the block font as the context.
    void Begin(const std::string& script = "", i32 bevel = 1, i32 saveUnder = 1)
    {
        // The font file can only be written after the shell has set up root. The block count is
        // taken last, so Leaked() counts only what the case itself leaves alive.
        StartShell(script);
        DataSet_WriteFile(root, "TEST.F32", FontWriter_Write(TestFont()));
        font = Font_Load(DataSet_HostPath(root, "TEST.F32").c_str());
        ASSERT_NE(font, nullptr);
        buffer = new TestBuffer(200, 100);
        // The context pairs the font and pixels with the row width of 200 and the bevel and
        // save-under flags.
        UiContext context = {font, buffer->data(), 200, bevel, saveUnder};
        Widget_Reset(&context);
        Widget_SetEditContext(&context);
        liveAtStart = OurMem_LiveBlocks();
    }

    void TearDown() override
    {
        // Frames close first, taking their buttons with them. Buttons outside any frame are then
        // freed from ButtonTable[ButtonCount] downward, then the zones and the font. Last, the
        // edit globals are set back to 1 and null.
        while (FrameCount > 0)
            Widget_CloseTopFrame();
        while (ButtonCount > 0) {
            OurMem_Free(&ButtonTable[ButtonCount], ERR_MEM_FREE);
            --ButtonCount;
        }
        MouseZone_FreeAll();
        Text_Free(font);
        delete buffer;
        EditMouseEndsEditing = 1;
        EditRedrawHook = nullptr;
        ShellTest::TearDown();
    }

    // Counts the blocks still alive beyond those that existed when Begin finished.
    i32 Leaked() const { return OurMem_LiveBlocks() - liveAtStart; }

    FontFile* font = nullptr;
    TestBuffer* buffer = nullptr;
    i32 liveAtStart = 0;
};

static u16 Pattern(int x, int y)
{
    // Masking to 15 bits and setting bit 0 gives an odd, nonzero value that changes from pixel to
    // pixel.
    return static_cast<u16>(((x * 7 + y * 13) & 0x7FFF) | 1);
}

TEST_F(WidgetTest, AFrame101PixelsWideSavesAndRestoresA102PixelBlock)
{
    Begin();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            buffer->pixels[y * 200 + x] = Pattern(x, y);
    // x 10 to 110 is 101 pixels, which the frame rounds up to an even 102. It saves columns 10 to
    // 111, and column 111 is left undrawn at open.
    ASSERT_EQ(Widget_OpenFrame("", 10, 10, 110, 40, Light, Dark, Fill, 0), 1);
    EXPECT_EQ(buffer->At(110, 20), Light);   // the frame's own right column (bevel)
    EXPECT_EQ(buffer->At(111, 20), Pattern(111, 20));
    // Painting one column past the saved block shows where the restore stops: columns 10 to 111
    // come back, and column 112 keeps 0x7777.
    for (int y = 10; y <= 40; ++y)
        for (int x = 10; x <= 112; ++x)
            buffer->pixels[y * 200 + x] = 0x7777;
    Widget_DismissTopFrame();
    int wrong = 0;
    for (int y = 10; y <= 40; ++y)
        for (int x = 10; x <= 111; ++x)
            wrong += buffer->At(x, y) != Pattern(x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(buffer->At(112, 20), 0x7777);
    EXPECT_EQ(FrameCount, 0);
    EXPECT_EQ(Leaked(), 0);
}

TEST_F(WidgetTest, FramesWithATitleDrawItInTheBarCentredOnTheEvenWidth)
{
    Begin();
    // 41 pixels wide -> 42; "ab" is 8: x = 10 + 17; the bar ends at y1 + 4 + 12.
    ASSERT_EQ(Widget_OpenFrame("ab", 10, 10, 50, 60, Light, Dark, Fill, LabelColour), 1);
    // Runs lists the x ranges of a colour on one row; the 8-pixel label occupies 27 to 34 on row
    // 16.
    EXPECT_EQ(buffer->Runs(16, LabelColour), "27-34");
    EXPECT_EQ(buffer->At(20, 26), Dark);    // the bar's bottom bevel
    EXPECT_EQ(buffer->At(20, 27), Light);   // the body's top bevel
    EXPECT_EQ(buffer->At(20, 40), Fill);
}

TEST_F(WidgetTest, ButtonLabelsBevelsAndFills)
{
    Begin();
    // 21 pixels wide -> 22: "ab" (8) at x = 40 + 7, y = 10 + (16 - 4) / 2.
    i32 shadowed = Widget_AddButton("ab", 40, 10, 60, 25, Light, Dark, Fill, LabelColour);
    EXPECT_EQ(buffer->At(47, 16), LabelColour);
    EXPECT_EQ(buffer->At(55, 17), 0);   // the black shadow at (x + 1, y + 1)
    // With label colour 0 the redraw puts the label in black and drops the shadow, so (55,17)
    // shows fill again.
    Widget_SetButtonColours(shadowed, Light, Dark, Fill, 0);
    Widget_DrawButton(shadowed);
    EXPECT_EQ(buffer->At(47, 16), 0);
    EXPECT_EQ(buffer->At(55, 17), Fill);   // no shadow with label colour 0
    // "aaaaa" (20) is not narrower than 20: no label at all.
    Widget_AddButton("aaaaa", 10, 10, 29, 25, Light, Dark, Fill, LabelColour);
    int labelPixels = 0;
    for (int y = 10; y <= 25; ++y)
        for (int x = 10; x <= 29; ++x)
            labelPixels += buffer->At(x, y) == LabelColour || buffer->At(x, y) == 0;
    EXPECT_EQ(labelPixels, 0);
    // Bevel strips: top and right light, bottom and left dark.
    EXPECT_EQ(buffer->At(10, 10), Light);
    EXPECT_EQ(buffer->At(29, 15), Light);
    EXPECT_EQ(buffer->At(10, 15), Dark);
    EXPECT_EQ(buffer->At(29, 25), Dark);
    // Redrawing button 2 as released turns its top bevel dark.
    Widget_DrawButtonReleased(2);
    EXPECT_EQ(buffer->At(10, 10), Dark);
    // With bevels off only the fill is drawn; a fill with bit 30 leaves the area alone.
    Draw_SetFrameEnabled(0);
    // With bevels off, the fill covers the whole rectangle up to its edges, so row 10 starts with
    // the run 100-120; the last argument is the row width in pixels.
    Draw_FramedRect(buffer->data(), 100, 10, 120, 30, Light, Dark, Fill, 200);
    EXPECT_EQ(buffer->Runs(10, Fill).find("100-120"), 0u);
    Draw_SetFrameEnabled(1);
    // FILL_NONE keeps the interior from the previous draw while the bevels are still painted.
    Draw_FramedRect(buffer->data(), 100, 10, 120, 30, Light, Dark, static_cast<i32>(FILL_NONE), 200);
    EXPECT_EQ(buffer->At(110, 20), Fill);
    EXPECT_EQ(buffer->At(110, 10), Light);
}

// An icon label (0xB0 and up to three digits) centres that motif in the
// button, only when the slot holds a picture loaded here, and shows no text.
TEST_F(WidgetTest, IconLabelsCentreTheirMotif)
{
    Begin();
    // A 4 x 4 picture of 16-bit pixels numbered 1 to 16. Written top-down, its first row is stored
    // first, so the motif's top-left pixel is 1 and its bottom-right pixel is 16.
    TgaPicture tga;
    tga.width = tga.height = 4;
    tga.bitsPerPixel = 16;
    for (int i = 1; i <= 16; ++i) {
        tga.pixels.push_back(static_cast<u8>(i));
        tga.pixels.push_back(0);
    }
    TgaLayout topDown;
    topDown.topDown = true;
    DataSet_WriteFile(root, "ICON.TGA", TgaWriter_Write(tga, TGA_WRITE_TRUE_COLOUR, topDown));
    Motif_Load(12, MOTIF_SOURCE_FILE, DataSet_HostPath(root, "ICON.TGA").c_str());
    ASSERT_NE(Motif_GetPixels(12), nullptr);
    std::vector<u16> lent(16, 0x0505);
    // Slot 13 is filled from the local vector's pixels rather than from a file, so its motif must
    // not be drawn.
    Motif_LoadExisting(13, 0, lent.data(), 4, 4);
    struct Case {
        const char* label;
        bool drawn;
    };
    const Case cases[] = {{"\xB0" "12", true}, {"\xB0" "0121", true}, {"\xB0" "13", false},
                          {"\xB0" "99", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label + 1);
        // 21 x 16 -> 22 x 16: the 4 x 4 motif at (40 + 9, 10 + 6).
        i32 n = Widget_AddButton(c.label, 40, 10, 60, 25, Light, Dark, Fill, LabelColour);
        // The motif's corner pixels are 1 at (49,16) and 16 at (52,19), while the pixels just
        // outside each corner stay fill.
        EXPECT_EQ(buffer->At(49, 16), c.drawn ? 1 : Fill);
        EXPECT_EQ(buffer->At(52, 19), c.drawn ? 16 : Fill);
        EXPECT_EQ(buffer->At(48, 16), Fill);
        EXPECT_EQ(buffer->At(53, 20), Fill);
        // Any pixel in the label colour or in the lent motif's 0x0505 would mean text or slot 13
        // was drawn.
        int other = 0;
        for (int y = 12; y <= 23; ++y)
            for (int x = 42; x <= 58; ++x)
                other += buffer->At(x, y) == LabelColour || buffer->At(x, y) == 0x0505;
        EXPECT_EQ(other, 0);
        // AddButton returns the new button's number, which is the current count.
        EXPECT_EQ(n, ButtonCount);
    }
    Motif_Free(12);
    // Slot 13 is emptied by assignment instead of Motif_Free; its pixels came from the vector
    // lent.
    MotifTable[13] = {};
}

TEST_F(WidgetTest, ClosingAFrameFreesExactlyItsButtonsAndTheirZones)
{
    Begin();
    ASSERT_EQ(Widget_CreateButton("a", 0, 0, 20, 20, Light, Dark, Fill, 0), 1);
    // The count is taken after button 1 and before the frame, so closing the frame must free
    // exactly the frame and its two buttons.
    i32 before = OurMem_LiveBlocks();
    i32 frame = Widget_CreateFrame("", 0, 30, 100, 90, Light, Dark, Fill, 0);
    ASSERT_EQ(Widget_CreateButton("b", 10, 40, 30, 60, Light, Dark, Fill, 0), 2);
    ASSERT_EQ(Widget_CreateButton("c", 40, 40, 60, 60, Light, Dark, Fill, 0), 3);
    // Button 3 is the second in the frame, and the frame's first button is button 2.
    EXPECT_EQ(Widget_ButtonIndexInFrame(frame, 3), 2);
    EXPECT_EQ(Widget_FrameButton(frame, 1), 2);
    EXPECT_EQ(Widget_ButtonAt(50, 50), 3);
    EXPECT_EQ(Widget_CloseTopFrame(), 0);
    EXPECT_EQ(ButtonCount, 1);
    EXPECT_EQ(MouseZones.count, 1);
    EXPECT_EQ(Widget_ButtonAt(50, 50), 0);
    EXPECT_EQ(Widget_ButtonAt(10, 10), 1);
    EXPECT_EQ(OurMem_LiveBlocks(), before);
}

// Corners two pixels apart: the zone's inset corners are equal.
TEST_F(WidgetTest, AButtonTwoPixelsWideKeepsLaterButtonsOnTheirZones)
{
    Begin();
    // Button 2's corners are two pixels apart, so its zone is refused with a message box. The zone
    // count still reaches 3 and button 3 is still found at (50,10), so later buttons keep their
    // zones.
    Widget_CreateButton("", 0, 0, 20, 20, Light, Dark, Fill, 0);
    Widget_CreateButton("", 30, 0, 32, 20, Light, Dark, Fill, 0);
    Widget_CreateButton("", 40, 0, 60, 20, Light, Dark, Fill, 0);
    EXPECT_EQ(TestKit_Boxes().size(), 1u);   // the refused rectangle is reported
    EXPECT_EQ(MouseZones.count, 3);
    EXPECT_EQ(Widget_ButtonAt(50, 10), 3);
    EXPECT_EQ(Widget_ButtonAt(31, 10), 0);
    EXPECT_EQ(Widget_ButtonAt(0, 0), 0);   // zones are inset by one pixel...
    // Moving a button sets its zone to the whole rectangle without the inset, so (0,0) and (31,10)
    // now hit buttons 1 and 2.
    Widget_MoveButton(1, 0, 0, 20, 20);
    EXPECT_EQ(Widget_ButtonAt(0, 0), 1);   // ...but not after a move
    Widget_MoveButton(2, 30, 0, 32, 20);
    EXPECT_EQ(Widget_ButtonAt(31, 10), 2);
}

TEST_F(WidgetTest, The24thFrameAndThe200thButtonAreRefused)
{
    Begin();
    // All 199 buttons are created after the 23rd frame and belong to it, so closing the frames
    // brings ButtonCount back to 0.
    for (i32 n = 1; n <= 23; ++n)
        ASSERT_EQ(Widget_CreateFrame("", 0, 0, 10, 10, Light, Dark, Fill, 0), n);
    EXPECT_EQ(Widget_CreateFrame("", 0, 0, 10, 10, Light, Dark, Fill, 0), 0);
    for (i32 n = 1; n <= 199; ++n)
        ASSERT_EQ(Widget_CreateButton("", 0, 0, 10, 10, Light, Dark, Fill, 0), n);
    EXPECT_EQ(Widget_CreateButton("", 0, 0, 10, 10, Light, Dark, Fill, 0), 0);
    // Each refusal posts one box: first the frame's, then the button's.
    std::vector<std::string> boxes = TestKit_Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("00000020"), std::string::npos);
    EXPECT_NE(boxes[1].find("00000021"), std::string::npos);
    EXPECT_EQ(FrameCount, 23);
    EXPECT_EQ(MouseZones.count, 199);
    while (FrameCount > 0)
        Widget_CloseTopFrame();
    EXPECT_EQ(ButtonCount, 0);
    EXPECT_EQ(Leaked(), 0);
}

TEST_F(WidgetTest, TitlesAndLabelsAreCutAt99Characters)
{
    Begin();
    std::string longText(150, 'a');
    Widget_CreateFrame(longText.c_str(), 0, 0, 10, 10, Light, Dark, Fill, 0);
    Widget_CreateButton(longText.c_str(), 0, 0, 10, 10, Light, Dark, Fill, 0);
    // Frames are counted from 1 in FrameStack; both the title and the label, whether set at
    // creation or later, keep 99 of the 150 characters.
    EXPECT_EQ(std::string(FrameStack[1]->title), longText.substr(0, 99));
    Widget_SetButtonLabel(1, longText.c_str());
    EXPECT_EQ(std::string(Widget_GetButton(1)->label), longText.substr(0, 99));
}

// A captureless lambda is stored as the hook, so the call count has to live in a static.
static int HookCalls = 0;

// One editor run. It holds a timed input script, the starting text, the buffer size in bytes
// including the terminator, the field width in pixels, whether clicks end editing, and the
// expected text and result code.
struct EditCase {
    const char* name;
    std::string script;
    std::string initial;
    int capacity;
    int width;
    bool mouseEnds;
    std::string text;
    i32 result;
    // Set to false when the text holds spaces, which split it into several runs.
    bool solid = true;   // the text draws as one run of pixels
};

TEST(WidgetEditLine, EditsUnderScriptedKeysAndClicks)
{
    // Enter goes down at 900 and up at 910, after every other event in the scripts.
    const std::string enter = "900 key ENTER down\n910 key ENTER up\n";
    // Glyphs are 4 pixels wide, so "abc" is 12 and a fourth letter would make 16, more than the
    // field's 14. A buffer of 3 bytes holds "ab" and its terminator. Two Lefts bring the caret to
    // the start, so "x" goes in front.
    const EditCase cases[] = {
        {"typing then Enter", "100 type abc\n" + enter, "", 32, 100, true, "abc", EDIT_ENTER},
        {"a full field takes nothing more", "100 type d\n" + enter, "abc", 32, 14, true, "abc",
         EDIT_ENTER},
        {"a full buffer takes nothing more", "100 type c\n" + enter, "ab", 3, 100, true, "ab",
         EDIT_ENTER},
        {"a text that fills its buffer comes back whole", enter, "abc", 4, 100, true, "abc",
         EDIT_ENTER},
        {"a text that fills its buffer can lose its end", "100 key BACKSPACE down\n"
         "110 key BACKSPACE up\n" + enter, "abc", 4, 100, true, "ab", EDIT_ENTER},
        {"typing fills the buffer to its last byte", "100 type cd\n" + enter, "ab", 4, 100, true,
         "abc", EDIT_ENTER},
        {"Backspace at the start changes nothing",
         "100 key LEFT down\n110 key LEFT up\n120 key LEFT down\n130 key LEFT up\n"
         "140 key BACKSPACE down\n150 key BACKSPACE up\n160 type x\n"
         "900 key ESCAPE down\n910 key ESCAPE up\n",
         "ab", 32, 100, true, "xab", EDIT_ESCAPE},
        {"Delete takes the character after the caret",
         "100 key LEFT down\n110 key LEFT up\n120 key DELETE down\n130 key DELETE up\n" + enter,
         "abc", 32, 100, true, "ab", EDIT_ENTER},
        {"a left click outside ends it", "100 type a\n200 click 700 500\n", "", 32, 100, true, "a",
         EDIT_LEFT_CLICK},
        {"a right click ends it", "200 rdown\n210 rup\n", "z", 32, 100, true, "z",
         EDIT_RIGHT_CLICK},
        {"clicks count for nothing with the mouse flag off", "200 click 700 500\n" + enter, "", 32,
         100, false, "", EDIT_ENTER},
        // '.', '%' and '\'' share their numbers with Delete, Left and Right.
        {"typed characters go in whatever key shares their number", "100 type Mr. d'Or 5%\n" + enter,
         "", 32, 100, true, "Mr. d'Or 5%", EDIT_ENTER, false},
        {"Left, Right and Delete still edit",
         "100 key LEFT down\n110 key LEFT up\n120 key LEFT down\n130 key LEFT up\n"
         "140 key RIGHT down\n150 key RIGHT up\n160 key DELETE down\n170 key DELETE up\n" + enter,
         "abc", 32, 100, true, "ab", EDIT_ENTER},
        {"other keys type nothing",
         "100 key HOME down\n110 key HOME up\n120 key F1 down\n130 key F1 up\n"
         "140 key CTRL down\n150 key 5 down\n160 key 5 up\n170 key CTRL up\n" + enter,
         "ab", 32, 100, true, "ab", EDIT_ENTER},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh directory and a headless session running its script; the state
        // and both queues are reset so nothing from an earlier case leaks in.
        std::string root = TestKit_FreshTestDir("edit_line");
        TestKit_StartHeadless(root, c.script);
        State_Start(STATE_EMPTY);   // no quit left by an earlier test
        Input_EmptyQueue(&KeyQueue);   // nor codes a case with the mouse flag off left
        Input_EmptyQueue(&MouseQueue);
        App_SetDefaults();
        Config_Init();
        ASSERT_EQ(App_CreateWindow(1, 1), 1);
        DataSet_WriteFile(root, "TEST.F32", FontWriter_Write(TestFont()));
        FontFile* font = Font_Load(DataSet_HostPath(root, "TEST.F32").c_str());
        TestBuffer field(120, 10);
        UiContext context = {font, field.data(), 120, 1, 0};
        Widget_SetEditContext(&context);
        EditMouseEndsEditing = c.mouseEnds;
        HookCalls = 0;
        EditRedrawHook = [] { ++HookCalls; };
        // The buffer is zeroed to the case's capacity before the starting text is copied in with
        // its terminator.
        std::vector<char> text(static_cast<size_t>(c.capacity), 0);
        std::memcpy(text.data(), c.initial.c_str(), c.initial.size() + 1);
        i32 result = Widget_EditLine(text.data(), c.capacity, font, 2, 2, c.width, 6, 0x7FFF, 1);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(std::string(text.data()), c.text);
        // The redraw hook must run at least twice during an edit.
        EXPECT_GE(HookCalls, 2);
        // The last drawing shows the text without its caret.
        int expectedWidth = Text_Width(font, c.text.c_str());
        if (c.solid) {
            // The last drawing fills row 2 from x 2 to 1 + width, e.g. "2-13" for "abc"; an empty
            // text leaves no run.
            EXPECT_EQ(field.Runs(2, 0x7FFF),
                      expectedWidth ? "2-" + std::to_string(1 + expectedWidth) : "");
        }
        EXPECT_TRUE(field.GuardUntouched());
        // The globals go back to 1 and null so later cases and tests see the defaults.
        EditMouseEndsEditing = 1;
        EditRedrawHook = nullptr;
        Text_Free(font);
        App_CloseWindow();
        Config_Free();
        SysRun_StopHeadless();
    }
}
