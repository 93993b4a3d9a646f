// The program directory tree, the main settings file, the icon and the
// arrow cursor.
#pragma once

#include <string>

bool ShellSet_Generate(const std::string& root);
