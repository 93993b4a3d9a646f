// The dashboard's pictures: which file fills which motif slot. Shared by
// the dashboard's set-up and the data-set generator, so both name the same
// files. Slot 0 is the player's nation picture, chosen by nation.
#pragma once

// Files are "BOARD\" + name + suffix + ".TGA"; a group of pictures fills
// consecutive slots, one per suffix letter (D disabled, L lit, N normal,
// P pressed); no suffixes: one slot.
struct DashMotifGroup {
    int slot;
    const char* name;
    const char* suffixes;
    int keyed;       // drawn colour-keyed
    int localised;   // from the language's own folder
};

inline constexpr DashMotifGroup DashMotifGroups[] = {
    {1, "BACKW1", "", 0, 0},   {2, "BACKW2", "", 0, 0},   {3, "BACKW3", "", 0, 0},
    {4, "BACKW4", "", 0, 0},   {5, "W1CANON", "DLNP", 0, 0}, {9, "W1ETAT", "DLNP", 0, 0},
    {13, "W1CALES", "DLNP", 0, 0}, {17, "W2JAUGE", "", 0, 0}, {18, "W2NAME1", "", 0, 0},
    {19, "W2NAME2", "", 0, 0}, {20, "W2ETAVOI", "", 0, 0}, {21, "W2ETACOQ", "", 0, 0},
    {22, "W2ETAMOR", "", 0, 0}, {23, "W2TYPE", "", 0, 0},  {24, "W3BOAT", "DLNP", 0, 0},
    {28, "W3COMPT", "DLNP", 0, 0}, {32, "W3TRSF", "DLNP", 0, 0}, {36, "W3COMM", "DLNP", 0, 0},
    {40, "W3REPER", "DLNP", 0, 0}, {44, "WGBTLON", "LNP", 0, 0}, {47, "W2BTPAY", "LNP", 0, 0},
    {50, "W2PRICE", "", 0, 0}, {51, "W2SAROL", "LNP", 0, 0}, {54, "W2SAROR", "LNP", 0, 0},
    {57, "W2BAROL", "LNP", 1, 0}, {60, "W2BAROR", "LNP", 1, 0}, {63, "W2CARACT", "", 0, 0},
    {64, "W2COMPSR", "", 0, 0}, {65, "W2BOATDS", "", 0, 0}, {66, "W2QTYSR", "", 0, 0},
    {67, "W2QTYDS", "", 0, 0}, {68, "W2ETIQUE", "", 0, 0}, {69, "W2TRSFL", "LNP", 0, 0},
    {72, "W2TRSFR", "LNP", 0, 0}, {75, "W2TRSFh", "LNP", 0, 0}, {78, "W2TRSFb", "LNP", 0, 0},
    {81, "W2XHOMME", "", 1, 1}, {82, "W2XCANON", "", 1, 1}, {83, "W2XMUNIT", "", 1, 1},
    {84, "W2XFRET1", "", 1, 1}, {85, "W2XFRET2", "", 1, 1}, {86, "W2XFRET3", "", 1, 1},
    {87, "W2XPREC1", "", 1, 1}, {88, "W2XPREC2", "", 1, 1}, {89, "W2XPREC3", "", 1, 1},
    {90, "W2XOR", "", 1, 1},   {91, "W2XTOUT1", "", 1, 1}, {92, "W2JAUGHT", "", 0, 0},
    {93, "W2JAUGBA", "", 0, 0}, {94, "W3ESPIO", "DLNP", 0, 0}, {99, "SMAL_ANG", "", 1, 0},
    {100, "SMAL_FRA", "", 1, 0}, {101, "SMAL_POR", "", 1, 0}, {102, "SMAL_ESP", "", 1, 0},
    {103, "SMAL_HOL", "", 1, 0}, {104, "SMAL_MAR", "", 1, 0}, {105, "SMAL_PIR", "", 1, 0},
    {106, "SMAL_VID", "", 1, 0}, {107, "W2TRBOAT", "", 0, 0}, {108, "W4MISSI", "LNP", 0, 0},
    {111, "W4SELEC", "LNP", 0, 0}, {114, "W4MESSA", "LNP", 0, 0}, {117, "W2BOUL1", "LNP", 0, 0},
    {120, "W2BOUL2", "LNP", 0, 0}, {123, "W2BOUL3", "LNP", 0, 0}, {126, "W2BOUL4", "LNP", 0, 0},
    {129, "W2_B025", "LNP", 0, 0}, {132, "W2_B050", "LNP", 0, 0}, {135, "W2_B075", "LNP", 0, 0},
    {138, "W2_B100", "LNP", 0, 0}, {141, "W2_C000", "LNP", 0, 0}, {144, "W2_C050", "LNP", 0, 0},
    {147, "W2_C100", "LNP", 0, 0}, {150, "W5PAYS", "", 0, 0}, {151, "W5PAYSL", "DLNP", 0, 0},
    {155, "W5PAYSR", "DLNP", 0, 0}, {159, "W5VILLB", "DLNP", 0, 0}, {163, "W5VILLH", "DLNP", 0, 0},
    {167, "W2VOILE1", "", 1, 0}, {168, "W2VOILE2", "", 1, 0}, {169, "W2VOILE3", "", 1, 0},
    {170, "W2BCANL", "LNP", 0, 0}, {173, "W2BCANR", "LNP", 0, 0}, {176, "W2BCANT", "LNP", 0, 0},
    {179, "W2BAR2L", "LNP", 1, 0}, {182, "W2BAR2R", "LNP", 1, 0}, {185, "W5ACHAT", "LNP", 0, 0},
    {188, "W5VENTE", "LNP", 0, 0}, {191, "W5BAROL", "LNP", 1, 0}, {194, "W5BAROR", "LNP", 1, 0},
    {197, "W5PANGL", "", 0, 0}, {198, "W5PFRAN", "", 0, 0}, {199, "W5PPORT", "", 0, 0},
    {200, "W5PESPA", "", 0, 0}, {201, "W5PHOLLA", "", 0, 0}, {202, "W5PMARCH", "", 0, 0},
    {203, "W5PPIRA", "", 0, 0}, {204, "W5VILLE", "LNP", 0, 0}, {207, "W5FONDHT", "", 0, 0},
    {208, "W5FONDBS", "", 0, 0}, {209, "W5MARCHA", "", 0, 0}, {210, "W2MARCHA", "", 1, 0},
    {211, "W2PERSOS", "", 1, 0}, {212, "W2CANJGE", "", 0, 0}, {213, "W2JGVERT", "", 0, 0},
    {214, "W5FLECHN", "", 0, 0}, {215, "W5FLECHL", "", 0, 0}, {216, "W5FLECHD", "", 0, 0},
    {217, "W2ACTION", "", 0, 0}, {218, "AGRES2", "", 1, 0}, {219, "AGRES1", "", 1, 0},
    {220, "W2TRISLE", "", 0, 0},
};

// Slot 0 for nations 1 to 5; every other nation shows the first tile.
inline constexpr const char* DashNationPictures[] = {
    "W2ANGLET", "W2FRANCE", "W2PORTUG", "W2ESPAGN", "W2HOLLAN",
};
inline const char* DashNationPicture(int nation)
{
    return nation >= 1 && nation <= 5 ? DashNationPictures[nation - 1] : "BACKW1";
}
