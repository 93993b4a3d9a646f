// libFuzzer entry: any bytes as an objective message file. The parse must
// stay inside the buffer (which, like a file read whole, holds a NUL past
// its last byte), and every text read back must end inside it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "campaign/obj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    std::vector<char> buffer(data, data + size);
    buffer.push_back(0);
    Obj_ClearTexts();
    Obj_ParseTexts(buffer.data(), static_cast<int>(size));
    size_t total = 0;
    for (int objective = 0; objective < OBJ_PER_NATION; ++objective)
        for (int type = 0; type < 3; ++type)
            if (const char* text = Obj_Text(objective, type))
                total += std::strlen(text);
    Obj_ClearTexts();
    return total > size ? 1 : 0;
}
