#include "campaign/obj.h"

i32 ObjTime = OBJ_PERIOD_DEFAULT;
u32 ObjectiveTargetMask[2] = {};

void Obj_Evaluate(i32)
{
    // not yet built
}

void Obj_MarkTargets()
{
    // not yet built
}

void Obj_PursueAll(i32)
{
    // not yet built
}

i32 Obj_Period() { return ObjTime; }

void Obj_SetPeriod(i32 frames) { ObjTime = frames < 1 ? OBJ_PERIOD_DEFAULT : frames; }

i32 Obj_LoadFile(const char*, i32)
{
    // not yet built
    return 0;
}

void Obj_ClearTexts()
{
    // not yet built
}

void Obj_LoadTexts(i32, i32)
{
    // not yet built
}

void Obj_FreeTexts()
{
    // not yet built
}

// not yet built: tested by the realisation conditions
i32 ObjF1Pressed = 0;

void Obj_OnCaptureByPlayer(i32, i32)
{
    // not yet built
}

void Obj_PackAll(u8*)
{
    // not yet built
}

void Obj_UnpackAll(const u8*)
{
    // not yet built
}
