// The game snapshot: the module variables of a mission gathered into one
// fixed block of the saved-game file, every piece at a fixed offset.
#pragma once

#include "platform/systypes.h"

inline constexpr u32 GAME_SNAPSHOT_BYTES = 84744;

// Fills the block (GAME_SNAPSHOT_BYTES) from the modules; what this program
// keeps nowhere is written 0.
void GameSnapshot_Pack(u8* block);
// Copies every piece back into its module; the panel pictures, the work-site
// handle and the words this program does not keep are left alone.
void GameSnapshot_Unpack(const u8* block);

// Offsets of the pieces.
inline constexpr u32 SNAP_DIFFICULTY = 4;
inline constexpr u32 SNAP_CONSTRUCTION = 8;
inline constexpr u32 SNAP_EFFECT_WORDS = 1548;
inline constexpr u32 SNAP_ARMADA_RESERVE = 1560;
inline constexpr u32 SNAP_GAME_OVER = 1564;
inline constexpr u32 SNAP_TARGET_MASKS = 1580;
inline constexpr u32 SNAP_ARMADAS = 1588;
inline constexpr u32 SNAP_OBJ_TIME = 15268;
inline constexpr u32 SNAP_OBJECTIVES = 15272;
inline constexpr u32 SNAP_AG_VALUES = 74408;
inline constexpr u32 SNAP_DECAY = 74440;
inline constexpr u32 SNAP_REP_VALUES = 74452;
inline constexpr u32 SNAP_REPUTATION = 74484;
inline constexpr u32 SNAP_TOWNS_NUMBER = 74492;
inline constexpr u32 SNAP_BOARDING_START = 74496;
inline constexpr u32 SNAP_GAME_RUNNING = 74500;
inline constexpr u32 SNAP_TABLO1 = 74504;
inline constexpr u32 SNAP_PANEL_PICTURES = 75464;
inline constexpr u32 SNAP_BATTLE_WORDS = 75740;
inline constexpr u32 SNAP_ISLANDS = 75752;
inline constexpr u32 SNAP_ISLAND_COUNT = 83528;
inline constexpr u32 SNAP_REPAIR_CAPACITY = 83536;
inline constexpr u32 SNAP_TOWN_CAPACITY = 83588;
inline constexpr u32 SNAP_SETTINGS = 83640;
inline constexpr u32 SNAP_PALETTE_NAMES = 83680;
inline constexpr u32 SNAP_DASHBOARD = 83936;
inline constexpr u32 SNAP_DASHBOARD_END = 84624;
inline constexpr u32 SNAP_PANEL_WORDS = 84624;
inline constexpr u32 SNAP_SCROLL = 84652;
inline constexpr u32 SNAP_GROUPS = 84660;
inline constexpr u32 SNAP_GROUPS_WORD = 84740;
inline constexpr u32 SNAP_HOLE_1 = 84016;
inline constexpr u32 SNAP_HOLE_2 = 84072;
inline constexpr u32 SNAP_PARTNER_COUNT = 84364;
inline constexpr u32 SNAP_PARTNERS = 84368;
inline constexpr u32 SNAP_RANDOM_STATE = 83644;
inline constexpr u32 SNAP_ISLAND_RECORDS = 288;
inline constexpr u32 SNAP_ISLAND_BYTES = 27;
inline constexpr u32 SNAP_CONSTRUCTION_BYTES = 4 + 1536;
inline constexpr u32 SNAP_ARMADA_BYTES = 13680;
inline constexpr u32 SNAP_OBJECTIVE_BYTES = 59136;
inline constexpr u32 SNAP_DASHBOARD_BYTES = SNAP_DASHBOARD_END - SNAP_DASHBOARD;
