#include "converter/pass2/optimizer.h"

#include "converter/pass2/folding.h"
#include "converter/pass2/renaming.h"

namespace gwt2 {

void OptimizeGroup(LineGroup& group, const Pass2Options& options, const LabelRefList& references) {
  if (options.noWarnings) DeleteWarningRecords(group);
  KeepOnlyErrorsIfFailed(group);
  if (options.noErrors) DeleteErrorRecords(group);
  DeleteUnreferencedLabel(group, references);
  KeepOnlyErrorsIfFailed(group);

  bool ifFlag = CountIfRecords(group) > 0;
  FoldCopies(group, ifFlag);
  if (ifFlag) {
    FoldIfOperands(group);
    RenameStringResults(group);
    RenameWendCondition(group);
  }
  FoldResult(group);
  if (ifFlag) CollapseComparisonBlock(group);
  MergePrintEnd(group);
  RenameSubscripts(group, TokenKind::Temporary);
  RenameSubscripts(group, TokenKind::Name);
  RenameIntegerForLimits(group);
}

}  // namespace gwt2
