// Writes the records of a group into NAME.TAV, indented by block nesting.
#pragma once

#include "converter/pass2/statement_record.h"
#include "host/text_file.h"

namespace gwt2 {

class GroupWriter {
 public:
  explicit GroupWriter(host::TextWriter& output) : output_(output) {}

  // Each record on a line of its own: one tab per level (label lines at the
  // left margin), every token followed by one blank.
  void WriteGroup(const LineGroup& group);

  // Statements outside any block are indented once.
  int Level() const { return level_; }

 private:
  host::TextWriter& output_;
  int level_ = 1;
};

}  // namespace gwt2
