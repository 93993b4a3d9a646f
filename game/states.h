// The program's game states: which subsystem's operations fill each slot
// of the state table.
#pragma once

// Called by State_Start (through the engine's call-up table).
void States_FillTable();
