// The error reporter: a message box that names the error's category, its
// code and where in the program it was raised. It never stops the program.
#pragma once

#include "platform/systypes.h"

// Line and source name of the caller, for the report's " LINE:%i FILE:%s.".
#define ERR_HERE __LINE__, __FILE_NAME__

// Category text of a code (its high 16 bits); null when it has none.
const char* Err_CategoryText(u32 errorCode);
// The report's text, as shown in the box.
void Err_FormatReport(char* out, u32 outSize, u32 errorCode, const char* detail, i32 line,
                      const char* source);

void Err_Report(u32 errorCode, i32 line, const char* source);
void Err_ReportDetail(u32 errorCode, const char* detail, i32 line, const char* source);
