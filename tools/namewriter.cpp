/*
 * Holds the six fixed boat-name lists and writes each one as a scrambled file under DATA\CRK\.
 * NameWriter_Names supplies a list, NameWriter_Text lays it out as a count line followed by one
 * name per line, NameWriter_ListFits checks it before writing, and NameWriter_Generate runs these
 * steps for each list in turn.
 */
#include "tools/namewriter.h"

#include <cstdio>

#include "campaign/names.h"
#include "tools/iniwriter.h"

static const char* const FileNames[NAMEWRITER_LISTS] = {"NAME_UK.CRK", "NAME_FR.CRK", "NAME_SP.CRK",
                                                        "NAME_NL.CRK", "NAME_MA.CRK", "NAME_PI.CRK"};

static const char* const Names[NAMEWRITER_LISTS][NAMEWRITER_NAMES] = {
    {"RESOLUTE", "GALLANT", "HAWTHORN", "STEADFAST", "BRISTOL", "HARRIER", "AVENGER",
     "WESTWIND", "DAUNTLESS", "SWALLOW", "KINGSBRIDGE", "ISLAND QUEEN"},
    {"MARGUERITE", "FIER", "BELLE ETOILE", "AUDACIEUX", "VAILLANT", "SIRENE", "LYS D'OR",
     "TRIOMPHANT", "COLOMBE", "INTREPIDE", "ROCHEFORT", "DUC D'ORLEANS"},
    {"SAN TELMO", "ESPERANZA", "MARIPOSA", "VALIENTE", "SANTA CLARA", "PALOMA", "DORADO",
     "CONSTANTE", "ALBORADA", "FORTUNA", "SAN FERMIN", "NUESTRA SENORA"},
    {"ZEEMEEUW", "HOOP", "GOUDEN LEEUW", "DOLFIJN", "EENDRACHT", "WAKKERE", "ZWALUW",
     "STERRE", "VRIJHEID", "DELFSHAVEN", "WINDHOND", "PRINS WILLEM"},
    {"FAIR TRADER", "PROSPERITY", "GOOD HOPE", "MERCY", "BOUNTY", "PROVIDENCE", "HARVEST",
     "PLENTY", "CONCORD", "FORTITUDE", "SILVER BALE", "GOLDEN FLEECE"},
    {"BLACK HEART", "CUTLASS", "REVENGE", "SCOURGE", "GHOST", "VIPER", "RAVEN", "DEVIL'S DUE",
     "SHARK", "MARAUDER", "CRIMSON SKULL", "WIDOW'S SORROW"},
};

const char* NameWriter_FileName(int list)
{
    // A list number out of range falls back to list 0's file name instead of failing.
    return list >= 0 && list < NAMEWRITER_LISTS ? FileNames[list] : FileNames[0];
}

std::vector<std::string> NameWriter_Names(int list)
{
    std::vector<std::string> names;
    // A list number out of range gives an empty vector, which NameWriter_ListFits then rejects.
    if (list < 0 || list >= NAMEWRITER_LISTS)
        return names;
    for (const char* name : Names[list])
        names.push_back(name);
    return names;
}

std::string NameWriter_Text(const std::vector<std::string>& names)
{
    // The count is the vector's size, not a fixed twelve: {"A","B"} gives "2\r\nA\r\nB\r\n".
    std::string text = std::to_string(names.size()) + "\r\n";
    for (const std::string& name : names)
        text += name + "\r\n";
    return text;
}

bool NameWriter_ListFits(const std::vector<std::string>& names)
{
    // Fewer than NAMEWRITER_NAMES names fails at once, before any name is looked at.
    if (names.size() < static_cast<size_t>(NAMEWRITER_NAMES))
        return false;
    bool oneTooLongToNumber = false;
    for (const std::string& name : names) {
        if (name.empty() || name.size() > static_cast<size_t>(NAMES_NAME_LENGTH))
            return false;
        // At least one name must reach NAMEWRITER_UNNUMBERED characters; "ISLAND QUEEN" has
        // exactly 12, so the first list passes.
        oneTooLongToNumber |= name.size() >= static_cast<size_t>(NAMEWRITER_UNNUMBERED);
    }
    return oneTooLongToNumber;
}

bool NameWriter_Generate(const std::string& root)
{
    bool ok = true;
    for (int list = 0; list < NAMEWRITER_LISTS; ++list) {
        // A failing list ends the run at once, and the lists before it have already been written.
        if (!NameWriter_ListFits(NameWriter_Names(list))) {
            std::fprintf(stderr, "mkdata: the name list %s holds a name the game would cut\n",
                         FileNames[list]);
            return false;
        }
        Bytes file = IniWriter_Scramble(NameWriter_Text(NameWriter_Names(list)));
        // An empty scramble result counts as a failure. Write failures are gathered in ok while
        // the loop goes on to the remaining lists.
        ok &= !file.empty() &&
              DataSet_WriteFile(root, std::string("DATA\\CRK\\") + FileNames[list], file);
    }
    return ok;
}
