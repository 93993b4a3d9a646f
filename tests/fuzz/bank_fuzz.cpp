// libFuzzer entry: any bytes as a sound bank. The first four bytes give the
// length of the .HED image that follows; the rest is the .SND image. Every
// entry the index lets be found has each of its variants made into a buffer
// on the headless sound device, which must never read outside either file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "engine/app.h"
#include "engine/ourmem.h"
#include "platform/syssound.h"
#include "platform/sysrun.h"
#include "sound/dsinit.h"
#include "sound/sndbank.h"
#include "sound/voice.h"

static const std::string& ScratchBase()
{
    static const std::string path = "/tmp/zz_bank_fuzz_" + std::to_string(getpid());
    return path;
}

static bool WriteImage(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && ok;
}

static void Prepare()
{
    static bool started = false;
    if (!started) {
        SysRunOptions options;
        SysRun_StartHeadless(options);
        started = true;
    }
    SilentErrors = 1;
    if (!DsObjectOpen)
        DsInit_Open(1);
    if (!AdpcmScratch) {
        AdpcmScratch = static_cast<u8*>(OurMem_Alloc(ADPCM_SCRATCH_SIZE, ERR_MEM_ALLOC));
        AdpcmScratchSize = ADPCM_SCRATCH_SIZE;
    }
}

static void MakeEveryVariant(SoundBank* bank)
{
    for (u32 i = 0; i < bank->entryCount; ++i) {
        u32 id = reinterpret_cast<const SoundIndexEntry*>(bank->blob)[i].sampleId;
        const SoundIndexEntry* entry = SndBank_FindEntry(id, bank);
        if (!entry)
            continue;
        u32 count = entry->variantCount ? entry->variantCount : 1;
        const SoundVariant* first =
            reinterpret_cast<const SoundVariant*>(bank->blob + entry->variantOffset);
        for (u32 v = 0; v < count; ++v) {
            SysSoundBuffer buffer = Voice_CreateBufferForSample(first + v, bank);
            if (buffer)
                SysSound_Release(buffer);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    Prepare();
    size_t hedSize = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<size_t>(data[3]) << 24);
    if (hedSize > size - 4)
        hedSize = size - 4;
    std::string hed = ScratchBase() + ".HED", snd = ScratchBase() + ".SND";
    if (WriteImage(hed, data + 4, hedSize) && WriteImage(snd, data + 4 + hedSize, size - 4 - hedSize) &&
        SndBank_Open(ScratchBase().c_str(), SoundBankB)) {
        MakeEveryVariant(SoundBankB);
        SndBank_Close(SoundBankB);
    }
    std::remove(hed.c_str());
    std::remove(snd.c_str());
    return 0;
}
