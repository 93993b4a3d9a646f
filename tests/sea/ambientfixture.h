// The sea's short-lived and ambient sprites on a small map: the display
// planes, the effect pool, and chains of frames made in the test.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/anm.h"
#include "engine/layer.h"
#include "engine/ssliste.h"
#include "engine/util.h"
#include "platform/sysrand.h"
#include "sea/effect.h"
#include "tests/sea/motionfixture.h"
#include "tools/ambientset.h"

// n empty frames linked as a loaded animation of n frames.
struct FrameChain {
    std::vector<AnmFrame> frames;
    // The vector is sized once and never resized, so the next and previous pointers into it stay
    // valid. The first frame has no previous and the last has no next.
    explicit FrameChain(size_t n, u32 width = 16, u32 height = 16) : frames(n)
    {
        for (size_t i = 0; i < n; ++i) {
            frames[i].width = width;
            frames[i].height = height;
            frames[i].next = i + 1 < n ? &frames[i + 1] : nullptr;
            frames[i].previous = i > 0 ? &frames[i - 1] : nullptr;
        }
    }
    AnmFrame* first() { return frames.empty() ? nullptr : &frames[0]; }
    // The index is the pointer's distance from the first frame, or -1 for a null frame.
    i32 IndexOf(const AnmFrame* f) const { return f ? static_cast<i32>(f - frames.data()) : -1; }
};

// Setup builds the ambient data set under root and creates the display planes and list. It seeds
// the generator with 1234 so random placements repeat from run to run, and it turns ambient
// sprites on and fog of war off. Teardown undoes these steps in reverse and restores the saved
// switches.
class AmbientTest : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        ASSERT_TRUE(AmbientSet_Generate(root));
        Layer_CreateAll();
        SsListe_Create();
        SysRand_Seed(1234);
        savedSwitches = DisplaySwitches;
        DisplaySwitches.ambient = 1;
        DisplaySwitches.fogOfWar = 0;
    }
    void TearDown() override
    {
        Effect_Shutdown();
        DisplaySwitches = savedSwitches;
        SsListe_Free();
        Layer_FreeAll();
        MotionTest::TearDown();
    }
    static DisplayEntry* Plane(i32 plane)
    {
        DisplayEntry* array = nullptr;
        i32 capacity = 0;
        Layer_GetArray(plane, &array, &capacity);
        return array;
    }
    static i32 PlaneCount(i32 plane)
    {
        DisplayEntry* array = Plane(plane);
        i32 n = 0;
        // Counts the used list of the plane, stopping at 4096 steps. A plane with no array counts
        // as 0.
        for (i32 e = PsListeHeads[plane].used; array && e >= 0 && n < 4096; e = array[e].next)
            ++n;
        return n;
    }
    DisplaySwitchSet savedSwitches = {};
};
