/*
 * Loads the chosen language's texts into TextTable and links dashboard pictures to their tool-tip
 * numbers. Lang_Load frees any earlier load and reads the language name from the settings profile.
 * It keeps the name's first three characters in LanguageCode, builds LanguageFilePath and opens
 * that file as LanguageIni. Every LangTexts entry and every tool-tip text is then copied into its
 * slot through StoreText, and the file is closed again. Lang_Free releases the slots and the path;
 * Lang_FillText fills a loaded text's blanks from given values.
 */
#include "engine/lang.h"

#include <cstdio>
#include <cstring>

#include "engine/config.h"
#include "engine/err.h"
#include "engine/ini.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "platform/sysprofile.h"

char LanguageCode[4] = "";
char* TextTable[TEXT_SLOT_COUNT] = {};
TooltipLink TooltipLinks[TOOLTIP_COUNT] = {};
i32 TooltipLinkCount = 0;
char* LanguageFilePath = nullptr;

// Opened and closed by Lang_Load; Lang_LoadText and Lang_LinkTooltip read through it.
static IniHandle LanguageIni = {};

static const char DefaultLanguage[] = "ENGLISH";
// What a slot gets when its key is absent and no other fallback is given.
static const char MissingText[] = "DEFAULT";

// One text of the language file: its section and key, and the slot it lands in.
struct LangText {
    const char* section;
    const char* key;
    TextId slot;
};

// Every text of the sections BOATTYPES to VESPARO, in slot order (so
// VS_PBONSAVE is loaded before VS_PBSLOTSNB, which falls back on it).
static const LangText LangTexts[] = {
    {"BOATTYPES", "VS_ALLURE", VS_ALLURE},
    {"BOATTYPES", "VS_EQUIPAGE", VS_EQUIPAGE},
    {"BOATTYPES", "VS_CANONS", VS_CANONS_BOATTYPES},
    {"BOATTYPES", "VS_TONNAGE", VS_TONNAGE},
    {"BOATTYPES", "VS_CHARPENTE", VS_CHARPENTE},
    {"BOATTYPES", "VS_MANIABILITE", VS_MANIABILITE},
    {"BUILDINGS", "VS_CALESECHE", VS_CALESECHE},
    {"BUILDINGS", "VS_PHARE", VS_PHARE},
    {"BUILDINGS", "VS_FORTERESSE", VS_FORTERESSE},
    {"BUILDINGS", "VS_MAISONGOUVERNEUR", VS_MAISONGOUVERNEUR},
    {"BUILDINGS", "VS_NIVEAU", VS_NIVEAU},
    {"BUILDINGS", "VS_ETAT", VS_ETAT},
    {"BUILDINGS", "VS_PORTEE", VS_PORTEE},
    {"BUILDINGS", "VS_MARCHES", VS_MARCHES},
    {"BUILDINGS", "VS_HOMMES", VS_HOMMES},
    {"BUILDINGS", "VS_OFFICIERS", VS_OFFICIERS},
    {"BUILDINGS", "VS_SUPERFICIE", VS_SUPERFICIE},
    {"BUILDINGS", "VS_TRESOR", VS_TRESOR},
    {"BUILDINGS", "VS_RAPIDITE", VS_RAPIDITE},
    {"BUILDINGS", "VS_CHARPENTIERS", VS_CHARPENTIERS},
    {"BUILDINGS", "VS_CANONS", VS_CANONS_BUILDINGS},
    {"CONTENU", "VS_MEN", VS_MEN},
    {"CONTENU", "VS_FOOD", VS_FOOD},
    {"CONTENU", "VS_CANONS", VS_CANONS_CONTENU},
    {"CONTENU", "VS_RHUM", VS_RHUM},
    {"CONTENU", "VS_CANBALLS", VS_CANBALLS},
    {"CONTENU", "VS_MERCHANDISE", VS_MERCHANDISE},
    {"CONTENU", "VS_MERCHANDISE1", VS_MERCHANDISE1},
    {"CONTENU", "VS_MERCHANDISE2", VS_MERCHANDISE2},
    {"CONTENU", "VS_PRECIOUS", VS_PRECIOUS},
    {"CONTENU", "VS_PRECIOUS1", VS_PRECIOUS1},
    {"CONTENU", "VS_PRECIOUS2", VS_PRECIOUS2},
    {"CONTENU", "VS_GOLD", VS_GOLD},
    {"CONTENU", "VS_ITEMS", VS_ITEMS},
    {"CONTENU", "VS_CHARACTERS", VS_CHARACTERS},
    {"INTERFACE", "VS_VILLES", VS_VILLES},
    {"INTERFACE", "VS_ACHAT", VS_ACHAT},
    {"INTERFACE", "VS_VENTE", VS_VENTE},
    {"INTERFACE", "VS_REPARER", VS_REPARER},
    {"INTERFACE", "VS_RECRUTER", VS_RECRUTER},
    {"INTERFACE", "VS_CONSTRUIRE", VS_CONSTRUIRE},
    {"INTERFACE", "VS_UPGRADER", VS_UPGRADER},
    {"INTERFACE", "VS_NAVIRES", VS_NAVIRES},
    {"INTERFACE", "VS_NAVIRE", VS_NAVIRE},
    {"INTERFACE", "VS_AGRESSIVITE", VS_AGRESSIVITE},
    {"INTERFACE", "VS_FUITE", VS_FUITE},
    {"INTERFACE", "VS_TYPEBOULET", VS_TYPEBOULET},
    {"BOOK", "VS_TUTORIAL", VS_TUTORIAL},
    {"BOOK", "VS_NOUVELAV", VS_NOUVELAV},
    {"BOOK", "VS_MISOPEN", VS_MISOPEN},
    {"BOOK", "VS_MISSCEN", VS_MISSCEN},
    {"BOOK", "VS_CHARGER", VS_CHARGER},
    {"BOOK", "VS_QUITTER", VS_QUITTER},
    {"BOOK", "VS_JEURESEAU", VS_JEURESEAU},
    {"BOOK", "VS_RETOURPARTIE", VS_RETOURPARTIE},
    {"BOOK", "VS_SAUVER", VS_SAUVER},
    {"BOOK", "VS_OPTIONS", VS_OPTIONS},
    {"BOOK", "VS_ABANDONNERMIS", VS_ABANDONNERMIS},
    {"BOOK", "VS_RECOMMENCERMIS", VS_RECOMMENCERMIS},
    {"BOOK", "VS_OBJECTIFS", VS_OBJECTIFS},
    {"BOOK", "VS_TUTORIAL1", VS_TUTORIAL1},
    {"BOOK", "VS_TUTORIAL2", VS_TUTORIAL2},
    {"BOOK", "VS_TUTORIAL3", VS_TUTORIAL3},
    {"BOOK", "VS_TUTORIAL4", VS_TUTORIAL4},
    {"BOOK", "VS_MISOPEN1", VS_MISOPEN1},
    {"BOOK", "VS_MISOPEN2", VS_MISOPEN2},
    {"BOOK", "VS_MISOPEN3", VS_MISOPEN3},
    {"BOOK", "VS_MISOPEN4", VS_MISOPEN4},
    {"BOOK", "VS_MISOPEN5", VS_MISOPEN5},
    {"BOOK", "VS_REALLYQUIT", VS_REALLYQUIT},
    {"BOOK", "VS_REALLYABORT", VS_REALLYABORT},
    {"BOOK", "VS_NOSAVE", VS_NOSAVE},
    {"BOOK", "VS_SAVEOK", VS_SAVEOK},
    {"BOOK", "VS_PBONSAVE", VS_PBONSAVE},
    {"BOOK", "VS_PBSLOTSNB", VS_PBSLOTSNB},
    {"BOOK", "VS_PBDISKSPACE", VS_PBDISKSPACE},
    {"BOOK", "VS_DESKHELPOK", VS_DESKHELPOK},
    {"BOOK", "VS_DESKHELPPREVPAGE", VS_DESKHELPPREVPAGE},
    {"BOOK", "VS_DESKHELPNEXTPAGE", VS_DESKHELPNEXTPAGE},
    {"BOOK", "VS_DESKHELPBACK", VS_DESKHELPBACK},
    {"PAYS", "VS_NATIONRED", VS_NATIONRED},
    {"PAYS", "VS_NATIONBLUE", VS_NATIONBLUE},
    {"PAYS", "VS_NATIONGREEN", VS_NATIONGREEN},
    {"PAYS", "VS_NATIONYELLOW", VS_NATIONYELLOW},
    {"PAYS", "VS_NATIONORANGE", VS_NATIONORANGE},
    {"PAYS", "VS_NATIONMERCHANT", VS_NATIONMERCHANT},
    {"PAYS", "VS_NATIONBLACK1", VS_NATIONBLACK1},
    {"PAYS", "VS_NATIONBLACK2", VS_NATIONBLACK2},
    {"PAYS", "VS_NATIONBLACK3", VS_NATIONBLACK3},
    {"PAYS", "VS_NATIONBLACK4", VS_NATIONBLACK4},
    {"PAYS", "VS_ADJRED", VS_ADJRED},
    {"PAYS", "VS_ADJBLUE", VS_ADJBLUE},
    {"PAYS", "VS_ADJGREEN", VS_ADJGREEN},
    {"PAYS", "VS_ADJYELLOW", VS_ADJYELLOW},
    {"PAYS", "VS_ADJORANGE", VS_ADJORANGE},
    {"PAYS", "VS_ADJWHITE", VS_ADJWHITE},
    {"PAYS", "VS_ADJBLACK1", VS_ADJBLACK1},
    {"MESSAGE", "VS_NOTEENOUGHGOLD", VS_NOTEENOUGHGOLD},
    {"MESSAGE", "VS_SELECTSHIP", VS_SELECTSHIP},
    {"MESSAGE", "VS_NOTAVAILABLE", VS_NOTAVAILABLE},
    {"MESSAGE", "VS_ALREADYPAID", VS_ALREADYPAID},
    {"MESSAGE", "VS_MAXLEVEL", VS_MAXLEVEL},
    {"MESSAGE", "VS_NOMORESPY", VS_NOMORESPY},
    {"MESSAGE", "VS_ANCHORFIRST", VS_ANCHORFIRST},
    {"MESSAGE", "VS_NOMORECANNBALLS", VS_NOMORECANNBALLS},
    {"MESSAGE", "VS_DESTROYPIRAT", VS_DESTROYPIRAT},
    {"MESSAGE", "VS_NOOTHERSHIPINTOWN", VS_NOOTHERSHIPINTOWN},
    {"MESSAGE", "VS_NOBOATTOBUY", VS_NOBOATTOBUY},
    {"MESSAGE", "VS_NOTSELLIFCHIEF", VS_NOTSELLIFCHIEF},
    {"MESSAGE", "VS_NOTSELLIFITEM", VS_NOTSELLIFITEM},
    {"MESSAGE", "VS_NOTSELLIFPERSO", VS_NOTSELLIFPERSO},
    {"MESSAGE", "VS_CHARACTERCAPTURED", VS_CHARACTERCAPTURED},
    {"MESSAGE", "VS_ITEMFOUND", VS_ITEMFOUND},
    {"MESSAGE", "VS_DRYDOCKUSE", VS_DRYDOCKUSE},
    {"MESSAGE", "VS_NOMOREBOATTOBUILD", VS_NOMOREBOATTOBUILD},
    {"MESSAGE", "VS_TOWNPILLED", VS_TOWNPILLED},
    {"MESSAGE", "VS_NOTINREPAIRE", VS_NOTINREPAIRE},
    {"MESSAGE", "VS_ONLYYOURSHIPS", VS_ONLYYOURSHIPS},
    {"MESSAGE", "VS_SHIPSOLD", VS_SHIPSOLD},
    {"MESSAGE", "VS_NOSWITCHCAPTAIN", VS_NOSWITCHCAPTAIN},
    {"MESSAGE", "VS_TOWNBOARDED", VS_TOWNBOARDED},
    {"MESSAGE", "VS_TOWNCAPTURED", VS_TOWNCAPTURED},
    {"MESSAGE", "VS_PO", VS_PO},
    {"MESSAGE", "VS_FLEETDESTROYED", VS_FLEETDESTROYED},
    {"MESSAGE", "VS_VESPAROKILLED", VS_VESPAROKILLED},
    {"MESSAGE", "VS_MISSIONFAILED", VS_MISSIONFAILED},
    {"MESSAGE", "VS_MISSIONACCOMPLISHED", VS_MISSIONACCOMPLISHED},
    {"MESSAGE", "VS_PLUSREPUT", VS_PLUSREPUT},
    {"MESSAGE", "VS_MOINSREPUT", VS_MOINSREPUT},
    {"MESSAGE", "VS_LOADING", VS_LOADING},
    {"MESSAGE", "VS_MODELOCK", VS_MODELOCK},
    {"MESSAGE", "VS_MODESCROLL", VS_MODESCROLL},
    {"MESSAGE", "VS_MINITOWN_ON", VS_MINITOWN_ON},
    {"MESSAGE", "VS_MINITOWN_OFF", VS_MINITOWN_OFF},
    {"MESSAGE", "VS_VITESSEJEU", VS_VITESSEJEU},
    {"MESSAGE", "VS_INFOBULLEON", VS_INFOBULLEON},
    {"MESSAGE", "VS_INFOBULLEOFF", VS_INFOBULLEOFF},
    {"MESSAGE", "VS_LOWDETAILS", VS_LOWDETAILS},
    {"MESSAGE", "VS_HIGHDETAILS", VS_HIGHDETAILS},
    {"BOARDING", "VS_ENNEMYSURRENDER", VS_ENNEMYSURRENDER},
    {"BOARDING", "VS_YOURMENSURRENDER", VS_YOURMENSURRENDER},
    {"BOARDING", "VS_YOUWINBOARDING", VS_YOUWINBOARDING},
    {"BOARDING", "VS_YOULOSEBOARDING", VS_YOULOSEBOARDING},
    {"BOARDING", "VS_OK", VS_OK},
    {"BOARDING", "VS_YES", VS_YES},
    {"BOARDING", "VS_NO", VS_NO},
    {"BOARDING", "VS_BOARDINGQUIT", VS_BOARDINGQUIT},
    {"BOARDING", "VS_CAPTAIN", VS_CAPTAIN},
    {"BOARDING", "VS_GOVERNOR", VS_GOVERNOR},
    {"BOARDING", "VS_CANT_EXIT", VS_CANT_EXIT},
    {"BOARDING", "VS_ABOSPEED", VS_ABOSPEED},
    {"VESPARO", "VS_NAMERED", VS_NAMERED},
    {"VESPARO", "VS_NAMEBLUE", VS_NAMEBLUE},
    {"VESPARO", "VS_NAMEGREEN", VS_NAMEGREEN},
    {"VESPARO", "VS_NAMEYELLOW", VS_NAMEYELLOW},
    {"VESPARO", "VS_NAMEORANGE", VS_NAMEORANGE},
    {"VESPARO", "VS_REPUT0", VS_REPUT0},
    {"VESPARO", "VS_REPUT1", VS_REPUT1},
    {"VESPARO", "VS_REPUT2", VS_REPUT2},
    {"VESPARO", "VS_REPUT3", VS_REPUT3},
    {"VESPARO", "VS_REPUT4", VS_REPUT4},
    {"VESPARO", "VS_REPUT5", VS_REPUT5},
    {"VESPARO", "VS_REPUT6", VS_REPUT6},
    {"VESPARO", "VS_REPUT7", VS_REPUT7},
    {"VESPARO", "VS_REPUT8", VS_REPUT8},
    {"VESPARO", "VS_REPUT9", VS_REPUT9},
};

// 166 is slots 2 to 157 (156 entries) plus slots 160 to 169 (10 entries), one entry each.
static_assert(sizeof LangTexts / sizeof LangTexts[0] == 166, "one entry per listed text");

void Lang_SetCode(const char* name)
{
    // A null name counts as empty. The name is cut to three characters, so "ENGLISH" gives "ENG".
    size_t length = name ? std::strlen(name) : 0;
    if (length > sizeof LanguageCode - 1)
        length = sizeof LanguageCode - 1;
    if (length)
        std::memcpy(LanguageCode, name, length);
    LanguageCode[length] = 0;
}

static void FreeSlot(i32 slot)
{
    if (TextTable[slot])
        OurMem_Free(&TextTable[slot], ERR_MEM_FREE);
}

static void StoreText(i32 slot, const char* text)
{
    // A slot outside the table is ignored and its text dropped.
    if (slot < 0 || slot >= TEXT_SLOT_COUNT)
        return;
    // The old copy is freed first, so reloading a slot does not leak. If the new allocation fails,
    // the slot is left null.
    FreeSlot(slot);
    size_t length = std::strlen(text);
    char* copy = static_cast<char*>(OurMem_Alloc(static_cast<u32>(length + 1), ERR_MEM_ALLOC));
    if (copy)
        std::memcpy(copy, text, length + 1);
    TextTable[slot] = copy;
}

void Lang_LoadTextOr(const char* section, const char* key, i32 slot, const char* fallback)
{
    char text[LANG_TEXT_SIZE];
    // The buffer holds LANG_TEXT_SIZE bytes; a null fallback becomes MissingText.
    Ini_GetString(section, key, fallback ? fallback : MissingText, text, sizeof text,
                  &LanguageIni);
    StoreText(slot, text);
}

void Lang_LoadText(const char* section, const char* key, i32 slot)
{
    Lang_LoadTextOr(section, key, slot, MissingText);
}

void Lang_LinkTooltip(const char* picturePath)
{
    if (!picturePath)
        return;
    // Only the part after the first backslash is kept, so "A\B\C.TGA" is looked up as "B\C.TGA".
    const char* separator = std::strchr(picturePath, '\\');
    const char* name = separator ? separator + 1 : picturePath;
    if (std::strlen(name) >= TOOLTIP_NAME_SIZE)
        return;   // a cut name would link another picture
    // The picture name is the key in section VIGN_IB; -1 means the picture has no tool-tip there.
    i32 number = Ini_GetInt("VIGN_IB", name, -1, &LanguageIni);
    // Out-of-range numbers are dropped, as is any link past TOOLTIP_COUNT records. A picture
    // listed twice gets two links, and the lookup finds the first.
    if (number < 0 || number >= TOOLTIP_COUNT || TooltipLinkCount >= TOOLTIP_COUNT)
        return;
    // The link takes the next free record; the name fits, since its length was checked above.
    TooltipLink& link = TooltipLinks[TooltipLinkCount++];
    std::snprintf(link.name, sizeof link.name, "%s", name);
    link.number = number;
}

void Lang_LoadTooltips()
{
    // Starts from zero, so a reload rebuilds the links instead of appending to them.
    TooltipLinkCount = 0;
    for (const char* picture : TooltipPictures)
        Lang_LinkTooltip(picture);
    for (i32 number = 0; number < TOOLTIP_COUNT; ++number) {
        char key[8];
        // Keys are three digits: number 7 reads key "007" into slot 177, and 97 reads "097" into
        // slot 267, VS_IB_LAST.
        std::snprintf(key, sizeof key, "%03i", number);
        Lang_LoadText("IB", key, VS_IB_FIRST + number);
    }
}

i32 Lang_GetTooltipOfPicture(const char* pictureName)
{
    if (!pictureName)
        return -1;
    // Linear search in which the first link with the name wins.
    for (i32 i = 0; i < TooltipLinkCount; ++i)
        if (std::strcmp(TooltipLinks[i].name, pictureName) == 0)
            return TooltipLinks[i].number;
    return -1;
}

// The name builds the language file's name and, by its first three
// characters, the localised folders: only a plain name may steer them.
static void ReadLanguageName(char* language, u32 size)
{
    // A null settings path is passed on as an empty string.
    const char* settings = ConfigPaths.settings ? ConfigPaths.settings : "";
    SysProfile_GetString("GENERAL", "LANGUAGE", DefaultLanguage, language, size, settings);
    // A rejected name is reported and replaced by ENGLISH, so LanguageCode and the file path both
    // come from the default.
    if (Config_IsPlainName(language))
        return;
    Err_ReportDetail(ERR_LANG_NAME, language, ERR_HERE);
    std::snprintf(language, size, "%s", DefaultLanguage);
}

static void KeepLanguageFilePath(const char* language)
{
    const char* dataDir = DataDirs.data ? DataDirs.data : "";
    // Measures the path first, then allocates exactly that length plus the NUL. For example, data
    // folder "DATA\" and "ENGLISH" give "DATA\CRK\L_ENGLISH.CRK", which is 22 characters.
    int length = std::snprintf(nullptr, 0, "%sCRK\\L_%s.CRK", dataDir, language);
    if (length < 0)
        return;
    LanguageFilePath = static_cast<char*>(OurMem_Alloc(static_cast<u32>(length + 1),
                                                       ERR_MEM_ALLOC));
    // If the allocation fails, LanguageFilePath stays null and is passed to Ini_Open as such.
    if (LanguageFilePath)
        std::snprintf(LanguageFilePath, length + 1, "%sCRK\\L_%s.CRK", dataDir, language);
}

void Lang_Load()
{
    Lang_Free();   // a second load replaces the first instead of leaking it
    char language[LANG_TEXT_SIZE];
    ReadLanguageName(language, sizeof language);
    Lang_SetCode(language);
    KeepLanguageFilePath(language);
    Ini_Open(LanguageFilePath, &LanguageIni);
    for (const LangText& text : LangTexts) {
        // VS_PBSLOTSNB takes the already loaded VS_PBONSAVE text as its fallback; if that slot is
        // null, Lang_LoadTextOr falls back on MissingText.
        if (text.slot == VS_PBSLOTSNB)
            Lang_LoadTextOr(text.section, text.key, text.slot, TextTable[VS_PBONSAVE]);
        else
            Lang_LoadText(text.section, text.key, text.slot);
    }
    Lang_LoadTooltips();
    // A missing language file stays silent: only a handle holding data is
    // closed, since closing an empty one is reported.
    if (LanguageIni.data)
        Ini_Close(&LanguageIni);
}

void Lang_Free()
{
    // Only the texts, the path and the link count are reset; LanguageCode and the link records
    // keep their values.
    for (i32 slot = 0; slot < TEXT_SLOT_COUNT; ++slot)
        FreeSlot(slot);
    // The path is freed too, so the next Lang_Load builds it anew.
    if (LanguageFilePath)
        OurMem_Free(&LanguageFilePath, ERR_MEM_FREE);
    TooltipLinkCount = 0;
}

i32 Lang_FillText(char* out, i32 size, const char* text, const char* kinds, const char* const* values)
{
    // With no buffer or no room, nothing is written and the result is 0.
    if (!out || size <= 0)
        return 0;
    i32 used = 0;
    // Stops writing one byte short of size so the closing NUL always fits; the result does not
    // report this cut.
    auto put = [&](char c) {
        if (used + 1 < size)
            out[used++] = c;
    };
    // A null kinds means no values are expected, and kinds is then never indexed, since filled >=
    // expected holds from the start.
    i32 filled = 0, expected = kinds ? static_cast<i32>(std::strlen(kinds)) : 0;
    bool matched = true;
    // A null text is read as empty, which gives an empty out and, with no values expected, a
    // result of 1.
    for (const char* p = text ? text : ""; *p; ++p) {
        // A "%%" pair becomes one percent sign, even after a mismatch.
        if (p[0] == '%' && p[1] == '%') {
            put('%');
            ++p;
            continue;
        }
        // After a directive out of place nothing more is filled, so no value
        // lands in another's blank.
        bool blank = p[0] == '%' && (p[1] == 'i' || p[1] == 's');
        // A blank is filled only while every earlier directive matched, values remain and its kind
        // agrees. Otherwise its '%' is copied and the next character follows as plain text.
        if (!blank || !matched || filled >= expected || kinds[filled] != p[1]) {
            // Any '%' copied here marks the text as mismatched, including a lone one at the end.
            matched = matched && p[0] != '%';
            put(*p);
            continue;
        }
        // A null value fills its blank with nothing but still counts as used.
        for (const char* v = values[filled] ? values[filled] : ""; *v; ++v)
            put(*v);
        ++filled;
        ++p;
    }
    out[used] = 0;
    // For example, "Gold: %i of %s" with kinds "is" and values "5" and "ten" gives "Gold: 5 of
    // ten" and 1. With kinds "i" instead, the %s stays as written and the result is 0.
    return matched && filled == expected ? 1 : 0;
}
