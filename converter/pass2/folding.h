// The rewrites that fold pass 1's single-operation chains back into
// shorter statements.
#pragma once

#include "converter/pass2/statement_record.h"

namespace gwt2 {

// Copy folding: a copy "temporary = value" is deleted and its value put
// where the temporary is next read. Not in WHILE groups. With `ifFlag` the
// truth values 1 and 0 of comparison blocks stay where they are.
void FoldCopies(LineGroup& group, bool ifFlag);

// Result folding: "X = T" at the end of the group, after the record that
// computes T, becomes that record with X as its target.
void FoldResult(LineGroup& group);

// IF-operand folding: the copies just before an "IF a op b THEN" record
// move into its operands. Not in WHILE groups.
void FoldIfOperands(LineGroup& group);

// Two-IF collapse: pass 1's comparison block (IF a op b THEN, T = 1, ELSE,
// T = 0, ENDIF, IF T <> 0 THEN) becomes the single IF a op b THEN. Only
// that exact shape collapses, in a group with exactly these two IF records.
void CollapseComparisonBlock(LineGroup& group);

// PRINT merging: "PRINT X ;" followed by a lone "PRINT" at the end of the
// group becomes "PRINT X"; likewise for LPRINT with its empty string.
void MergePrintEnd(LineGroup& group);

}  // namespace gwt2
