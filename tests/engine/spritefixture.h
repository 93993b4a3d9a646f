// The sprite drawing set up as a mission has it: the view buffer, the blend
// and row tables, the pick spans and the display planes; and test sprites
// made by the data-set's run encoder from a picture with a level per pixel.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anm.h"
#include "engine/blit.h"
#include "engine/layer.h"
#include "game/worldframe.h"
#include "engine/pixel.h"
#include "engine/psliste.h"
#include "engine/ssliste.h"
#include "engine/util.h"
#include "sea/session.h"
#include "sea/view.h"
#include "tests/engine/loaderfixture.h"
#include "tools/anmwriter.h"

// A sprite picture, its encoded frame, and a palette of distinct colours.
struct TestSprite {
    AnmPicture picture;
    Bytes data;
    AnmFrame frame = {};
    u16 palette[256];
};

inline void TestSprite_Build(TestSprite* sprite, const AnmPicture& picture, i32 hotX = 0,
                             i32 hotY = 0, u16 colourSeed = 0x0123)
{
    sprite->picture = picture;
    ASSERT_EQ(AnmWriter_EncodeRuns(picture, &sprite->data), ANM_ENCODED);
    sprite->frame = {};
    Anm_SetFrameData(&sprite->frame, sprite->data.data(), static_cast<u32>(sprite->data.size()),
                     static_cast<u32>(picture.width), static_cast<u32>(picture.height));
    sprite->frame.hotX = hotX;
    sprite->frame.hotY = hotY;
    for (u32 i = 0; i < 256; ++i)
        sprite->palette[i] = static_cast<u16>((i * colourSeed + 0x1041) & 0x7FFF);
}

// A solid rectangle of full pixels of palette index 1.
inline AnmPicture SolidPicture(int width, int height)
{
    AnmPicture picture;
    picture.width = width;
    picture.height = height;
    picture.index.assign(static_cast<size_t>(width) * height, 1);
    picture.level.assign(static_cast<size_t>(width) * height, ANM_PIXEL_FULL);
    return picture;
}

class SpriteTest : public LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        ASSERT_EQ(Blit_AllocViewBuffer(), 1);
        ASSERT_EQ(Util_BuildTables(), 1);
        SsListe_Create();
        Layer_CreateAll();
        Pixel_Init();
        View_ClearScroll();
        DisplaySwitches.drawAndPace = 1;
    }

    void TearDown() override
    {
        Layer_FreeAll();
        SsListe_Free();
        Util_FreeBlendTable();
        Blit_FreeViewBuffer();
        View_ClearScroll();
        DisplaySwitches.drawAndPace = 1;
        LoaderTest::TearDown();
    }

    static void FillView(u16 colour)
    {
        for (u32 i = 0; i < VIEW_BUFFER_WIDTH * VIEW_BUFFER_HEIGHT; ++i)
            ViewBuffer[i] = colour;
    }

    static u16 ViewAt(i32 x, i32 y) { return ViewBuffer[y * VIEW_BUFFER_WIDTH + x]; }

    static DisplayEntry* Plane(i32 plane)
    {
        DisplayEntry* array = nullptr;
        i32 capacity = 0;
        Layer_GetArray(plane, &array, &capacity);
        return array;
    }

    // Inserts the sprite into the plane at a world (or screen) position.
    static DisplayEntry* Insert(i32 plane, TestSprite& sprite, SpritePos* pos, i32 x, i32 y)
    {
        i32 index = PsListe_Insert(Plane(plane), &sprite.frame, plane, sprite.palette, pos, x, y);
        return index < 0 ? nullptr : &Plane(plane)[index];
    }

    // The boxes' texts shown since the test began.
    static std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < SysWin_BoxCount(); ++i)
            texts.push_back(TestKit_BoxText(i));
        return texts;
    }
};
