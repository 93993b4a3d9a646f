// Texts of the chosen language: every word the game shows, read once at
// start-up from the language file into numbered slots, and the links from
// dashboard picture names to their tool-tip texts.
#pragma once

#include "engine/config.h"
#include "engine/tooltippictures.h"
#include "platform/systypes.h"

// The first three characters of the language name ("ENG"), NUL-terminated;
// it also names the folder of localised data and sound files.
extern char LanguageCode[4];

// Slots of the text table. The language file names each text by its VS_ key
// in one section; where one key stands in several sections each fills its
// own slot, named here with its section. Slots 0, 1, 158, 159 and 268 are
// never filled.
enum TextId : i32 {
    // BOATTYPES
    VS_ALLURE = 2,
    VS_EQUIPAGE = 3,
    VS_CANONS_BOATTYPES = 4,
    VS_TONNAGE = 5,
    VS_CHARPENTE = 6,
    VS_MANIABILITE = 7,
    // BUILDINGS
    VS_CALESECHE = 8,
    VS_PHARE = 9,
    VS_FORTERESSE = 10,
    VS_MAISONGOUVERNEUR = 11,
    VS_NIVEAU = 12,
    VS_ETAT = 13,
    VS_PORTEE = 14,
    VS_MARCHES = 15,
    VS_HOMMES = 16,
    VS_OFFICIERS = 17,
    VS_SUPERFICIE = 18,
    VS_TRESOR = 19,
    VS_RAPIDITE = 20,
    VS_CHARPENTIERS = 21,
    VS_CANONS_BUILDINGS = 22,
    // CONTENU
    VS_MEN = 23,
    VS_FOOD = 24,
    VS_CANONS_CONTENU = 25,
    VS_RHUM = 26,
    VS_CANBALLS = 27,
    VS_MERCHANDISE = 28,
    VS_MERCHANDISE1 = 29,
    VS_MERCHANDISE2 = 30,
    VS_PRECIOUS = 31,
    VS_PRECIOUS1 = 32,
    VS_PRECIOUS2 = 33,
    VS_GOLD = 34,
    VS_ITEMS = 35,
    VS_CHARACTERS = 36,
    // INTERFACE
    VS_VILLES = 37,
    VS_ACHAT = 38,
    VS_VENTE = 39,
    VS_REPARER = 40,
    VS_RECRUTER = 41,
    VS_CONSTRUIRE = 42,
    VS_UPGRADER = 43,
    VS_NAVIRES = 44,
    VS_NAVIRE = 45,
    VS_AGRESSIVITE = 46,
    VS_FUITE = 47,
    VS_TYPEBOULET = 48,
    // BOOK
    VS_TUTORIAL = 49,
    VS_NOUVELAV = 50,
    VS_MISOPEN = 51,
    VS_MISSCEN = 52,
    VS_CHARGER = 53,
    VS_QUITTER = 54,
    VS_JEURESEAU = 55,
    VS_RETOURPARTIE = 56,
    VS_SAUVER = 57,
    VS_OPTIONS = 58,
    VS_ABANDONNERMIS = 59,
    VS_RECOMMENCERMIS = 60,
    VS_OBJECTIFS = 61,
    VS_TUTORIAL1 = 62,
    VS_TUTORIAL2 = 63,
    VS_TUTORIAL3 = 64,
    VS_TUTORIAL4 = 65,
    VS_MISOPEN1 = 66,
    VS_MISOPEN2 = 67,
    VS_MISOPEN3 = 68,
    VS_MISOPEN4 = 69,
    VS_MISOPEN5 = 70,
    VS_REALLYQUIT = 71,
    VS_REALLYABORT = 72,
    VS_NOSAVE = 73,
    VS_SAVEOK = 74,
    VS_PBONSAVE = 75,
    VS_PBSLOTSNB = 76,   // defaults to the text of VS_PBONSAVE
    VS_PBDISKSPACE = 77,
    VS_DESKHELPOK = 78,
    VS_DESKHELPPREVPAGE = 79,
    VS_DESKHELPNEXTPAGE = 80,
    VS_DESKHELPBACK = 81,
    // PAYS
    VS_NATIONRED = 82,
    VS_NATIONBLUE = 83,
    VS_NATIONGREEN = 84,
    VS_NATIONYELLOW = 85,
    VS_NATIONORANGE = 86,
    VS_NATIONMERCHANT = 87,
    VS_NATIONBLACK1 = 88,
    VS_NATIONBLACK2 = 89,
    VS_NATIONBLACK3 = 90,
    VS_NATIONBLACK4 = 91,
    VS_ADJRED = 92,
    VS_ADJBLUE = 93,
    VS_ADJGREEN = 94,
    VS_ADJYELLOW = 95,
    VS_ADJORANGE = 96,
    VS_ADJWHITE = 97,
    VS_ADJBLACK1 = 98,
    // MESSAGE
    VS_NOTEENOUGHGOLD = 99,
    VS_SELECTSHIP = 100,
    VS_NOTAVAILABLE = 101,
    VS_ALREADYPAID = 102,
    VS_MAXLEVEL = 103,
    VS_NOMORESPY = 104,
    VS_ANCHORFIRST = 105,
    VS_NOMORECANNBALLS = 106,
    VS_DESTROYPIRAT = 107,
    VS_NOOTHERSHIPINTOWN = 108,
    VS_NOBOATTOBUY = 109,
    VS_NOTSELLIFCHIEF = 110,
    VS_NOTSELLIFITEM = 111,
    VS_NOTSELLIFPERSO = 112,
    VS_CHARACTERCAPTURED = 113,
    VS_ITEMFOUND = 114,
    VS_DRYDOCKUSE = 115,
    VS_NOMOREBOATTOBUILD = 116,
    VS_TOWNPILLED = 117,
    VS_NOTINREPAIRE = 118,
    VS_ONLYYOURSHIPS = 119,
    VS_SHIPSOLD = 120,
    VS_NOSWITCHCAPTAIN = 121,
    VS_TOWNBOARDED = 122,
    VS_TOWNCAPTURED = 123,
    VS_PO = 124,
    VS_FLEETDESTROYED = 125,
    VS_VESPAROKILLED = 126,
    VS_MISSIONFAILED = 127,
    VS_MISSIONACCOMPLISHED = 128,
    VS_PLUSREPUT = 129,
    VS_MOINSREPUT = 130,
    VS_LOADING = 131,
    VS_MODELOCK = 132,
    VS_MODESCROLL = 133,
    VS_MINITOWN_ON = 134,
    VS_MINITOWN_OFF = 135,
    VS_VITESSEJEU = 136,
    VS_INFOBULLEON = 137,
    VS_INFOBULLEOFF = 138,
    VS_LOWDETAILS = 139,
    VS_HIGHDETAILS = 140,
    // BOARDING
    VS_ENNEMYSURRENDER = 141,
    VS_YOURMENSURRENDER = 142,
    VS_YOUWINBOARDING = 143,
    VS_YOULOSEBOARDING = 144,
    VS_OK = 145,
    VS_YES = 146,
    VS_NO = 147,
    VS_BOARDINGQUIT = 148,
    VS_CAPTAIN = 149,
    VS_GOVERNOR = 150,
    VS_CANT_EXIT = 151,
    VS_ABOSPEED = 152,
    // VESPARO
    VS_NAMERED = 153,
    VS_NAMEBLUE = 154,
    VS_NAMEGREEN = 155,
    VS_NAMEYELLOW = 156,
    VS_NAMEORANGE = 157,
    VS_REPUT0 = 160,
    VS_REPUT1 = 161,
    VS_REPUT2 = 162,
    VS_REPUT3 = 163,
    VS_REPUT4 = 164,
    VS_REPUT5 = 165,
    VS_REPUT6 = 166,
    VS_REPUT7 = 167,
    VS_REPUT8 = 168,
    VS_REPUT9 = 169,
    // IB: tool-tip texts, key "000" to "097" in slot VS_IB_FIRST + number
    VS_IB_FIRST = 170,
    VS_IB_LAST = 267,
};

enum : i32 {
    TEXT_SLOT_COUNT = 269,
    TOOLTIP_COUNT = 98,        // tool-tip numbers 0 to 97, and links at most
    TOOLTIP_NAME_SIZE = 15,    // 14 characters and the NUL
    LANG_TEXT_SIZE = 256,      // texts are at most 255 characters
};

// A rejected [GENERAL] LANGUAGE value (it would steer paths elsewhere).
enum : u32 { ERR_LANG_NAME = ERR_SETTING_NAME };

// Each filled slot holds its own allocator copy; slots never filled are null.
extern char* TextTable[TEXT_SLOT_COUNT];

struct TooltipLink {
    char name[TOOLTIP_NAME_SIZE];   // picture name, as "W1CANOND.TGA"
    i32 number;                     // its text is in slot VS_IB_FIRST + number
};

extern TooltipLink TooltipLinks[TOOLTIP_COUNT];
extern i32 TooltipLinkCount;


// The language file's path ("...\DATA\CRK\L_ENGLISH.CRK"), kept until
// Lang_Free; null before the first load.
extern char* LanguageFilePath;

void Lang_Load();
void Lang_Free();
void Lang_SetCode(const char* name);
void Lang_LoadText(const char* section, const char* key, i32 slot);
void Lang_LoadTextOr(const char* section, const char* key, i32 slot, const char* fallback);
void Lang_LinkTooltip(const char* picturePath);
void Lang_LoadTooltips();
// The tool-tip number linked to the picture name (case-sensitive), or -1.
i32 Lang_GetTooltipOfPicture(const char* pictureName);

// A language text with its blanks filled, never used as a printf format:
// each "%i" or "%s" in turn takes the next of values, kinds[k] ('i' or 's')
// naming the blank value k must fill; "%%" is a percent sign. Any other
// directive, or one past the values or of the wrong kind, is shown as
// written with every one after it, and the result is then 0. out always
// ends with a NUL within size.
i32 Lang_FillText(char* out, i32 size, const char* text, const char* kinds, const char* const* values);
