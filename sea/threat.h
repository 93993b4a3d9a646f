// The threat scan round a boat, once every 16 ticks: the boats and towns its
// sight disc covers, the strength of friends and foes, the chosen target and
// the batteries' aim points at whatever hostile lies abeam.
#pragma once

#include "platform/systypes.h"

struct BoatRecord;

enum : i32 { THREAT_NO_DISTANCE = 999999 };

void Threat_Scan(i32 slot);
void Threat_ScanCell(BoatRecord* boat, i32 cell);
// 1 when a target was chosen.
i32 Threat_ChooseTarget(BoatRecord* boat);
// The nearest seen boat of slots 0 to 31 of the boat's own nation, or -1.
i32 Threat_NearestSeenAlly(const BoatRecord* boat);
