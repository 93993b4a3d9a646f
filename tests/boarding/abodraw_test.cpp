#include <gtest/gtest.h>

#include <string>

#include "boarding/abobattle.h"
#include "boarding/abomsg.h"
#include "engine/anm.h"
#include "engine/blit.h"
#include "engine/config.h"
#include "engine/input.h"
#include "tests/boarding/battlefixture.h"
#include "engine/font.h"
#include "engine/text.h"
#include "tools/anmwriter.h"
#include "tools/fontwriter.h"
#include "tools/tgawriter.h"

namespace {

const u16 Ink = 0x0155, PanelMark = 0x1234;

}   // namespace

class BattleFrameTest : public BattleGridTest {
protected:
    void SetUp() override
    {
        BattleGridTest::SetUp();
        ASSERT_EQ(Blit_AllocBattleBuffer(), 1);
        AnmPicture square;
        square.width = square.height = 4;
        square.index.assign(16, 1);
        square.level.assign(16, ANM_PIXEL_FULL);
        AnmWriterFrame frame;
        ASSERT_TRUE(AnmWriter_Frame(square, 0, 0, &frame));
        Bytes file = AnmWriter_File({frame});
        anim = Anm_LoadImage(file.data(), static_cast<u32>(file.size()), "square");
        ASSERT_NE(anim, nullptr);
        palette[1] = Ink;
        BattleCamX = BattleCamY = 0;
        DragActive = 0;
    }

    void TearDown() override
    {
        DragActive = 0;
        AboMsg_Free();
        MessageShown = 0;
        MessageTimer = ABO_MSG_FRAMES;
        if (anim)
            Anm_Free(&anim);
        Blit_FreeViewBuffer();
        BattleGridTest::TearDown();
    }

    static u16 At(i32 x, i32 y) { return ViewBuffer[static_cast<size_t>(y) * 800 + x]; }

    static void MarkPanel()
    {
        for (i32 y = 0; y < 600; ++y)
            for (i32 x = 608; x < 800; ++x)
                ViewBuffer[static_cast<size_t>(y) * 800 + x] = PanelMark;
    }

    static bool PanelUntouched()
    {
        for (i32 y = 0; y < 600; ++y)
            for (i32 x = 608; x < 800; ++x)
                if (At(x, y) != PanelMark)
                    return false;
        return true;
    }

    // A square on the cell, recorded as the cell's sprite as a man's is.
    void OnCell(i32 column, i32 row)
    {
        i32 x, y;
        AboHex_CellToPixel(column, row, &x, &y);
        HexCells[Cell(column, row)].sprite = AboLay_Sprite(1, AboLay_AddSprite(anim, 1, palette, x, y));
    }

    AnmFrame* anim = nullptr;
    u16 palette[256] = {};
};

TEST_F(BattleFrameTest, TheFrameDrawsTheCellsInViewTheListsAndTheBandInsideTheView)
{
    Load();   // every cell blocked: the sprites alone show
    OnCell(10, 10);                                   // at (240, 320)
    AboLay_AddSprite(anim, 1, palette, 300, 200);     // in list 1 but on no cell
    AboLay_AddSprite(anim, 0, palette, 150, 40);      // a plank: world coordinates
    AboLay_AddSprite(anim, ABO_LIST_CURSOR, palette, 20, 30);   // the cursor: screen ones
    BattleCamX = 100;
    DragActive = 1;
    DragStartX = BattleCamX + 700;   // a drag begun past the view's right and bottom
    DragStartY = BattleCamY + 650;
    InputState.cursorX = -5;
    InputState.cursorY = 10;
    MarkPanel();
    AboLay_DrawFrame();
    EXPECT_EQ(At(140, 320), Ink);
    EXPECT_EQ(At(200, 200), 0);        // drawn only through the cells: the sea (none) shows
    EXPECT_EQ(At(50, 40), Ink);
    EXPECT_EQ(At(20, 30), Ink);
    // The band's corners are held to the view.
    EXPECT_EQ(At(607, 300), RUBBER_BAND_COLOUR);
    EXPECT_EQ(At(300, 599), RUBBER_BAND_COLOUR);
    EXPECT_EQ(At(0, 300), RUBBER_BAND_COLOUR);
    EXPECT_EQ(At(300, 10), RUBBER_BAND_COLOUR);
    EXPECT_TRUE(PanelUntouched());

    // The camera in the grid's far corner: the window is cut to the grid.
    OnCell(78, 36);
    BattleCamX = 1311;
    BattleCamY = 599;
    DragActive = 0;
    AboLay_DrawFrame();
    i32 x, y;
    AboHex_CellToPixel(78, 36, &x, &y);
    EXPECT_EQ(At(x - 1311, y - 599), Ink);
    EXPECT_TRUE(PanelUntouched());
    EXPECT_EQ(SysWin_BoxCount(), 0);

    // The sea's 640 x 640 buffer is never drawn as the battle's.
    Blit_FreeViewBuffer();
    ASSERT_EQ(Blit_AllocViewBuffer(), 1);
    ViewBuffer[0] = PanelMark;
    AboLay_DrawFrame();
    EXPECT_EQ(ViewBuffer[0], PanelMark);
}

TEST_F(BattleFrameTest, TheMessageParchmentIsCutToTheViewAndAMissingOneIsTold)
{
    ASSERT_EQ(Config_Init(), 1);
    AboMsg_Init();
    ASSERT_EQ(SysWin_BoxCount(), 1);
    EXPECT_NE(TestKit_BoxText(0).find("Message Sprite "), std::string::npos);
    EXPECT_NE(TestKit_BoxText(0).find("MESSAGE.TGA not found."), std::string::npos);

    TgaPicture tall;
    tall.width = 700;
    tall.height = 200;
    tall.bitsPerPixel = 16;
    for (int i = 0; i < 700 * 200; ++i) {
        u16 c = i % 700 == 0 ? 0x7C1F : 0x2345;   // its first column keyed
        tall.pixels.push_back(static_cast<uint8_t>(c));
        tall.pixels.push_back(static_cast<uint8_t>(c >> 8));
    }
    Write("DATA\\PARCHMNT\\MESSAGE.TGA", TgaWriter_Write(tall, TGA_WRITE_TRUE_COLOUR));
    AboMsg_Init();
    EXPECT_EQ(SysWin_BoxCount(), 1);
    MarkPanel();
    ViewBuffer[532 * 800 + 32] = 0x0777;
    AboMsg_Draw();   // nothing while no message is shown
    EXPECT_NE(At(33, 540), 0x2345);
    AboMsg_Post("HOLD", nullptr);
    AboMsg_Draw();
    EXPECT_EQ(At(32, 532), 0x0777);   // keyed
    EXPECT_EQ(At(33, 532), 0x2345);
    EXPECT_EQ(At(607, 599), 0x2345);
    EXPECT_TRUE(PanelUntouched());

    // The text is justified on the parchment in its colour; a font too tall
    // for the room left below it draws nothing.
    for (int height : {12, 70}) {
        FontWriterFont solid;
        solid.height = height;
        for (int code = 32; code < 91; ++code) {
            FontWriterGlyph glyph;
            glyph.width = 6;
            glyph.rows.assign(static_cast<size_t>(height), code == 32 ? 0u : 0xFC000000u);
            solid.glyphs.push_back(glyph);
        }
        std::string name = "DATA\\font" + std::to_string(height) + ".fnt";
        FontFile* font = Font_Load(Write(name, FontWriter_Write(solid)).c_str());
        ASSERT_NE(font, nullptr);
        Blit_FreeViewBuffer();
        ASSERT_EQ(Blit_AllocBattleBuffer(), 1);
        AboMsg_Post("HOLD", font);
        AboMsg_Draw();
        i32 inked = 0;
        for (i32 y = 532; y < 600; ++y)
            for (i32 x = 0; x < 800; ++x)
                inked += At(x, y) == ABO_MSG_COLOUR ? 1 : 0;
        if (height == 12) {
            EXPECT_EQ(At(60, 542), ABO_MSG_COLOUR);
            EXPECT_GT(inked, 4 * 6 * 10);
        } else {
            EXPECT_EQ(inked, 0);
        }
        Text_Free(font);
    }
    Config_Free();
}

TEST_F(BattleFrameTest, TheCameraStartsOnTheLocalLeader)
{
    Fill(0, 0, 79, 37, 1);
    Load();
    SideLocal = {};
    SideLocal.leader = Man(40, 20);
    AboLay_CentreOnLeader();
    EXPECT_EQ(BattleCamX, 40 * 24 - 304);
    EXPECT_EQ(BattleCamY, 40 * 16 - 300);
    SideLocal.leader = Man(70, 30);   // held to the world
    AboLay_CentreOnLeader();
    EXPECT_EQ(BattleCamX, 1311);
    EXPECT_EQ(BattleCamY, 599);
    SideLocal.leader = -1;   // none: the camera stays
    BattleCamX = 5;
    AboLay_CentreOnLeader();
    EXPECT_EQ(BattleCamX, 5);
}
