// Writes the records of a group into NAME.TAV, indented by block nesting.
#pragma once

#include <algorithm>
#include <string>

#include "converter/pass2/statement_record.h"
#include "host/text_file.h"

namespace gwt2 {

// The deepest indentation in tabs. tavoc reads 121 characters of a line; a
// record rarely has more than 100, so deeper blocks keep this indentation
// and their lines stay readable to the compiler.
inline constexpr int kMaxIndentation = 20;

class GroupWriter {
 public:
  explicit GroupWriter(host::TextWriter& output) : output_(output) {}

  // Each record on a line of its own: one tab per level, at most
  // kMaxIndentation (label lines at the left margin), every token followed
  // by one blank.
  void WriteGroup(const LineGroup& group);

  // The tabs before a statement at the current level: statements outside
  // any block are indented once, blocks deeper than kMaxIndentation are not
  // indented further.
  int Level() const { return std::clamp(level_, 0, kMaxIndentation); }

 private:
  host::TextWriter& output_;
  int level_ = 1;
  std::string text_;  // the lines of the group being written
};

}  // namespace gwt2
