// IF cond THEN ... [ELSE ...] as a TAVO block IF. A line number after THEN
// or ELSE becomes a GOTO (written by the grammar's jump rule).
#include "converter/extend/extend.h"
#include "converter/pass1/control_statements.h"
#include "converter/pass1/expressions.h"
#include "converter/pass1/output.h"

namespace pass1 {

bool BeginIf(const Pass1Value& condition) {
  if (condition.type == ValueType::String) return false;
  WriteFormat("IF %s <> 0 THEN\n", condition.text);
  ReleaseResult(condition.text, condition.type);
  BeginConditionalClauses();
  return true;
}

void WriteElse() {
  WriteText("ELSE\n");
  BeginElseClauses();
}

void EndIf() {
  WriteText("ENDIF\n");
  EndConditionalClauses();
}

}  // namespace pass1
