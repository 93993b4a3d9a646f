// The name lists new boats draw their names from: "CRK\NAME_UK.CRK" and
// its five siblings, scrambled, a count line then one name a line.
#pragma once

#include <string>
#include <vector>

#include "tools/dataset.h"

// A drawn name of 12 characters or more gets no number when it is taken.
enum : int { NAMEWRITER_LISTS = 6, NAMEWRITER_NAMES = 12, NAMEWRITER_UNNUMBERED = 12 };

// The list file's name under DATA\CRK\ ("NAME_UK.CRK" ...), by list 0 to 5.
const char* NameWriter_FileName(int list);
// The names of list 0 to 5, each at most 14 characters, one of 12 or more.
std::vector<std::string> NameWriter_Names(int list);
// The file's text: the count line, then a name per line, CR LF line ends.
std::string NameWriter_Text(const std::vector<std::string>& names);
// True when a boat could bear every name whole: at least twelve names, none
// empty or longer than the 14 characters a drawn name keeps, and one of 12
// or more so the list shows a taken name that cannot be numbered.
bool NameWriter_ListFits(const std::vector<std::string>& names);
bool NameWriter_Generate(const std::string& root);
