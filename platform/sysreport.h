// Faults the program finds in itself, told without a box: each is one line
// on standard error ("zizezedo: report: " and the text) and one in the box
// log after the boxes, with the style word "report". Kept until the
// platform's reset (clearing the boxes keeps them).
#pragma once

void SysWin_Report(const char* text);
int SysWin_ReportCount();
const char* SysWin_ReportAt(int index);   // null when out of range
