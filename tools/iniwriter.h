// Writer of INI-format text files: the main settings file and the game's
// data files (the inverse of their readers), plain or scrambled.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/dataset.h"

struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
};

typedef std::vector<IniSection> IniDocument;

// "[NAME]" headers and "KEY=VALUE" lines ended by CR LF, as the files
// copied from the old disc are.
std::string IniWriter_Text(const IniDocument& document);
bool IniWriter_Write(const std::string& root, const std::string& relative,
                     const IniDocument& document);

// The scrambled form of a text: every byte less the reader's restoring
// constant. Empty when the result would not start with a byte whose high
// bit is set, since the reader would then take it for plain text.
Bytes IniWriter_Scramble(const std::string& text);
bool IniWriter_WriteScrambled(const std::string& root, const std::string& relative,
                              const IniDocument& document);
