// Pass 2's screen: a banner and a box with the running group count, drawn
// when standard output is a screen; otherwise only the banner line is
// written and the count is left out.
#pragma once

#include <string_view>

#include "host/terminal.h"

namespace gwt2 {

class ProgressScreen {
 public:
  void Begin(std::string_view banner);
  void ShowCount(long count);
  // Leaves the box on the screen (the driver clears it) and gives the terminal back.
  void End();

 private:
  host::Terminal terminal_;
};

}  // namespace gwt2
