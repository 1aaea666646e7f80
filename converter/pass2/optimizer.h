// The rewrites of one group, in their fixed order.
#pragma once

#include "converter/pass2/filters.h"
#include "converter/pass2/statement_record.h"

namespace gwt2 {

// The user's choices, from the driver's pass-2 arguments.
struct Pass2Options {
  bool noComments = false;  // NOCOMMENTS: no REM copies of the source lines
  bool noWarnings = false;  // NOWARNINGS: drop warning lines
  bool noErrors = false;    // NOERRORS: drop error lines
  bool extend = false;      // EXTEND: the extended translations (short REM copies)
};

// Everything between the source copy and the writing of a group: the
// record filters, the label removal and the folding and renaming rewrites.
void OptimizeGroup(LineGroup& group, const Pass2Options& options, const LabelRefList& references);

}  // namespace gwt2
