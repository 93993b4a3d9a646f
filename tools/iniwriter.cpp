/*
 * Turns an IniDocument into CR LF text and writes it through DataSet, either as it is or
 * scrambled. IniWriter_WriteScrambled writes nothing and returns false when IniWriter_Scramble
 * gives back an empty result.
 */
#include "tools/iniwriter.h"

#include "engine/ini.h"

std::string IniWriter_Text(const IniDocument& document)
{
    std::string text;
    for (const IniSection& section : document) {
        text += "[" + section.name + "]\r\n";
        for (const auto& [key, value] : section.entries)
            text += key + "=" + value + "\r\n";
        // A blank line closes every section, the last one included.
        text += "\r\n";
    }
    return text;
}

bool IniWriter_Write(const std::string& root, const std::string& relative,
                     const IniDocument& document)
{
    return DataSet_WriteText(root, relative, IniWriter_Text(document));
}

Bytes IniWriter_Scramble(const std::string& text)
{
    Bytes scrambled;
    scrambled.reserve(text.size());
    for (char c : text)
        scrambled.push_back(static_cast<uint8_t>(static_cast<uint8_t>(c) - INI_RESTORE_ADDEND));
    if (scrambled.empty() || !(scrambled[0] & 0x80))
        return {};
    return scrambled;
}

bool IniWriter_WriteScrambled(const std::string& root, const std::string& relative,
                              const IniDocument& document)
{
    Bytes scrambled = IniWriter_Scramble(IniWriter_Text(document));
    return !scrambled.empty() && DataSet_WriteFile(root, relative, scrambled);
}
