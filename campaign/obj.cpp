#include "campaign/obj.h"

// not yet built: rebuilt by Obj_MarkTargets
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

i32 Obj_Period()
{
    // not yet built
    return 63;
}

// not yet built: tested by the realisation conditions
i32 ObjF1Pressed = 0;
