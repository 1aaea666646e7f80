// Local date and time, and a plain delay.
#pragma once

#include <string>

namespace host {

// The local date and time in the 24-character asctime form, without line end:
// "Mon Dec 21 10:55:22 2026".
std::string LocalDateText();

void SleepMilliseconds(int milliseconds);

}  // namespace host
