// The screen of pass 1 on a terminal: a banner and a three-row box at
// column 20, rows 12 to 14, whose middle row counts the lines converted.
// Without a screen only the banner is written, as a plain line.
#pragma once

namespace pass1 {

void BeginProgressBox();
void ShowLineCount(int count);
void EndProgressBox();

}  // namespace pass1
