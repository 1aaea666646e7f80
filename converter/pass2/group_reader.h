// Cuts the token stream of NAME.TMP into line groups: a new record after
// every end of line, a new group at every label definition.
#pragma once

#include <vector>

#include "converter/pass2/scanner.h"
#include "converter/pass2/statement_record.h"
#include "host/text_file.h"

namespace gwt2 {

enum class ReadStatus {
  Group,          // `group` holds the next group
  NoMoreGroups,   // NAME.TMP is finished
  TooManyTokens,  // a record needed an eleventh token slot
  TokenTooLong    // a token over the token buffer
};

class GroupReader {
 public:
  // Numbers with an exponent write their warning line into `output` as they
  // are scanned, unless `noWarnings` (NOWARNINGS drops every warning line).
  GroupReader(Scanner& scanner, host::TextWriter& output, bool noWarnings)
      : scanner_(scanner), output_(output), noWarnings_(noWarnings) {}

  ReadStatus ReadGroup(LineGroup& group);

 private:
  Scanner& scanner_;
  host::TextWriter& output_;
  bool noWarnings_;
  // The record being filled; after a group ends it holds the label
  // definition that ended it, which opens the next group.
  StatementRecord current_;
  bool ended_ = false;
  // Emptied token storage of earlier records (each with room for a full
  // record), used again instead of allocating anew.
  std::vector<std::vector<Slot>> spareSlots_;
};

}  // namespace gwt2
