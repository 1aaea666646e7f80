// IF/THEN/ELSE, FOR/NEXT with STEP, and WHILE/WEND, with the ForStack and
// the WhileStack that keep a loop's temporaries reserved until its end.
#pragma once

#include "converter/pass1/pass1_value.h"

namespace pass1 {

constexpr int kMaxLoopLevels = 25;  // of FOR loops, and of WHILE loops

// IF cond THEN: "IF x <> 0 THEN" (x released); false when cond is a string.
// Everything after THEN up to ELSE, and after ELSE up to the end of the
// line, is translated between that line and ELSE / ENDIF.
bool BeginIf(const Pass1Value& condition);
void WriteElse();
void EndIf();

// FOR v = a TO b [STEP s]; false when an operand is not a number. A loop with
// a step starts and ends s-1 lower, so that adding s-1 at the top of every
// pass gives GW-BASIC's values; a step that is not a positive constant also
// writes a warning to check the loop by hand.
bool BeginFor(const Pass1Value& variable, const Pass1Value& start, const Pass1Value& limit,
              const Pass1Value* step);
// NEXT v: "NEXT v", and the innermost loop's temporaries are released.
void WriteNext(const Pass1Value& variable);
// NEXT without a variable closes the innermost FOR (EXTEND only).
bool WriteNextOfInnermost();

// WHILE: the loop label line; then the condition's "IF x <> 0 THEN " with x
// kept reserved (false for a string condition); WEND closes the block and
// jumps back while x is not 0.
void BeginWhile();
bool WhileCondition(const Pass1Value& condition);
void EndWhile();

// Empties both stacks and restarts the WHILE label count.
void ClearLoopStacks();

}  // namespace pass1
