// Conversion between the game's 8-bit code page (Windows-1252) and UTF-8,
// used only where the host needs UTF-8.
#pragma once

#include <string>

#include "platform/systypes.h"

std::string SysText_ToUtf8(const char* text);
// One field of a tab-separated log line: UTF-8, with newline, tab and
// backslash written as \n, \t and \\ so the line stays one line.
std::string SysText_LogField(const char* text);
// Characters with no 8-bit form become '?'.
std::string SysText_FromUtf8(const char* utf8);
// Only the printable characters that have an 8-bit form (controls, C1
// controls included, and characters without a form are dropped).
std::string SysText_TypedFromUtf8(const char* utf8);
// Equal but for the case of ASCII letters.
bool SysText_SameIgnoringCase(const char* a, const char* b);
// One Unicode code point to the 8-bit code page; 0 when it has no form.
u8 SysText_CodePointTo8Bit(u32 codePoint);
