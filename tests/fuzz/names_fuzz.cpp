// libFuzzer entry: any bytes as a stored boat-name list (the scrambled CRK
// form, restored as the loader restores it), one name drawn per nation. The
// draw must stay inside the text and give at most 14 characters.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "campaign/names.h"
#include "engine/app.h"
#include "engine/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SilentErrors = 1;
    // An exact-size copy: a read past the text is a read past the block.
    std::vector<char> text(size);
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>(static_cast<u8>(data[i] + INI_RESTORE_ADDEND));
    for (i32 nation = 0; nation <= 10; ++nation) {
        char out[NAMES_NAME_LENGTH + 1 + 8];
        std::memset(out, 'x', sizeof out);
        Names_DrawFromText(text.data(), static_cast<i32>(size), out);
        if (std::memchr(out, '\0', NAMES_NAME_LENGTH + 1) == nullptr)
            __builtin_trap();
    }
    return 0;
}
