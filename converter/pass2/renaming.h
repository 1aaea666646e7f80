// The rewrites that change the type of temporaries by cutting their type
// character: truth values kept in string temporaries, and subscripts,
// which TAVO wants as integers.
#pragma once

#include "converter/pass2/statement_record.h"

namespace gwt2 {

// String-result renaming: a string temporary that receives 1 or 0 after the
// group's first IF (the result of a string comparison) becomes an integer
// temporary there and in every later record.
void RenameStringResults(LineGroup& group);

// WEND-condition renaming: the closing line of a WHILE loop,
// IF T$<>0 THEN Wn:, tests the integer temporary instead.
void RenameWendCondition(LineGroup& group);

// Subscript renaming: every array subscript of kind `subscriptKind`
// (Temporary, then Name) loses its trailing "@", and so does the target of
// the nearest record before it that assigns it.
void RenameSubscripts(LineGroup& group, TokenKind subscriptKind);

// Loop-limit renaming: TAVO takes only an integer limit for an integer loop
// variable, so in FOR I = a TO T@ the temporary T@ loses its "@", and so
// does the target of the nearest record before it that assigns it.
void RenameIntegerForLimits(LineGroup& group);

}  // namespace gwt2
