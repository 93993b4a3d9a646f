// Town name parchments.
#pragma once

// Every town's parchment, once per composed frame.
void Parchment_DrawAll();
void Parchment_Init();
void Parchment_Free();
