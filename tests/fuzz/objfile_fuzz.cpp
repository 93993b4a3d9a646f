// libFuzzer entry: any text as an objective file (.pl or .IA) over a small
// world of four towns and the data set's boat types, with a boat of each
// nation 1 to 7. The file is loaded for one nation, then every nation 1 to
// 7 evaluates, pursues and marks once: no parameter may reach outside a
// table.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/obj.h"
#include "campaign/town.h"
#include "engine/app.h"
#include "engine/config.h"
#include "engine/err.h"
#include "engine/lang.h"
#include "platform/sysrun.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/session.h"
#include "tools/boatset.h"
#include "tools/iniwriter.h"
#include "tools/textset.h"

static std::string Scratch()
{
    static std::string dir;
    if (dir.empty()) {
        dir = (std::filesystem::temp_directory_path() / ("objfile_fuzz_" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
    }
    return dir;
}

static void SetUpOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    std::string root = Scratch();
    TextSet_Generate(root);
    IniWriter_Write(root, "DATA\\CRK\\BOATS.CRK", BoatSet_TypesDocument());
    SysRunOptions options;
    options.headless = true;
    options.root = root;
    SysRun_StartHeadless(options);
    App_SetDefaults();
    SilentErrors = 1;
    Config_Init();
    Lang_Load();
    BoatType_LoadAll();
}

static void MakeWorld()
{
    Boattab_DeleteAll();
    Boattab_Init();
    PlayerNation = 1;
    MapTownCount = MissionTownCount = 4;
    const char* names[4] = {"SAN ALBARO", "ISLA VERDE", "PORT AUBRAC", "BAIE SOMBRE"};
    const u8 owners[4] = {1, 2, 6, 7};
    for (int t = 0; t < 4; ++t) {
        TownTable[t] = {};
        std::strcpy(TownTable[t].name, names[t]);
        TownTable[t].owner = owners[t];
    }
    for (int n = 1; n <= 7; ++n)
        Boattab_Create(n % BoatTypeCount, 320 * n, 320, BOAT_ID_KIND, 0, n, 2, names[n % 4]);
    GameOverState = {};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 16384)
        return 0;
    SetUpOnce();
    MakeWorld();
    std::string path = Scratch() + "/input.pl";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    Obj_InitAll();
    int nation = size > 0 ? 1 + data[0] % 7 : 1;
    Obj_LoadFile(path.c_str(), nation);
    for (FrameCounter = 0; FrameCounter < 2; ++FrameCounter)
        for (int n = 1; n <= 7; ++n) {
            Obj_Evaluate(n);
            Obj_PursueAll(n);
        }
    Obj_MarkTargets();
    return 0;
}
