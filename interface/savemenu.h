// The saved-games page, to load a game or save the one being played.
#pragma once

#include "platform/systypes.h"

enum : i32 { SAVEMENU_LOAD = 0, SAVEMENU_SAVE = 1, SAVE_LIST_ENTRIES = 128 };

// One file of SAVINGS\: sorted by key (its date text, or its last-write
// time written the same way), oldest first.
struct SaveListEntry {
    char key[64];
    char fileName[256];
    char title[32];
    u8 header[8];
};

// The page of the office book: load mode from the main menu, save mode from
// the in-game menu.
void SaveMenu_Open(i32 mode);
// how: 0 at once, 1 slid out (back a page), 2 slid in.
void SaveMenu_ShowPage(i32 how);
i32 SaveMenu_RowsOnPage(i32 page);
// 1 when a title was typed and confirmed (the entry and the writer take it).
i32 SaveMenu_EditTitle(i32 entry);
void SaveMenu_WriteEntry(i32 entry);
void SaveMenu_Close();
// Escape: back to the menu that opened the page.
void SaveMenu_Back();
// The page's list, for the page's tests.
i32 SaveMenu_EntryCount();
i32 SaveMenu_CurrentPage();
i32 SaveMenu_PageCount();
struct SaveListEntry;
const SaveListEntry* SaveMenu_Entry(i32 entry);
// The saved games on disk ("*.SAV" in any case; 0 without the directory).
i32 SaveMenu_CountSaves();
// The newest SAVE_LIST_ENTRIES files of SAVINGS\, sorted oldest first; the
// entry count.
i32 SaveMenu_ListSaves(SaveListEntry* entries);
void SaveMenu_SortSaves(SaveListEntry* entries, i32 count);
// The program directory's SAVINGS\ + the entry's file name.
void SaveMenu_BuildSavePath(i32 entry, char* out, u32 size);
// The file name an entry's path is built from (the page keeps the chosen one).
void SaveMenu_KeepFileName(i32 entry, const char* fileName);
