// The program level of pass 1: the label line of each GW-BASIC line, the
// end of a statement and of a line, line-number references, and the
// syntax-error and stack-overflow lines.
#pragma once

#include <string>
#include <string_view>

#include "converter/pass1/pass1_value.h"

#ifndef YY_TYPEDEF_YY_SCANNER_T
#define YY_TYPEDEF_YY_SCANNER_T
typedef void* yyscan_t;
#endif

namespace pass1 {

// Notes the line numbers of the whole program text (each physical line's
// leading digits) before the parse, for the jump check of ReferToLine.
void CollectProgramLines(std::string_view text);
// Forgets them and the current line (the end of a translation, so that the
// next one in the same process starts as the first did).
void ClearProgramLines();

// The GW-BASIC line being translated, without leading zeros ("" before the first).
const char* CurrentProgramLine();

// LINENUM: the label line "L" + number + ":" (leading zeros dropped).
void StartProgramLine(const Pass1Value& lineNumber);
// After a line: the physical line count goes to the progress box.
void EndProgramLine(yyscan_t scanner);
// After a statement: the pending-release list is released and emptied.
void EndStatement();

// A line number as jump target: its label name "L" + the first five
// characters of the number without leading zeros + ":", entered into the
// SymbolList. When `mustExist` and the program has no such line, the error
// line "*** Undefined line number n" is written (ON ERROR GOTO 0 and
// RESUME 0 name no line).
std::string ReferToLine(const Pass1Value& number, bool mustExist = true);

// A line number that names no jump target (RESTORE n): its digits without
// leading zeros; the error line "*** Undefined line number n" is written
// when the program has no such line.
std::string ExistingLine(const Pass1Value& number);

// "%d: Syntax error" with the physical line of the token where it was
// found; with EXTEND "%d: Syntax error in n", n the GW-BASIC line.
void ReportSyntaxError(yyscan_t scanner);
// The parser's own error report: a syntax error, or the stack overflow.
void ReportParserError(yyscan_t scanner, const char* message);
// Back at the program level after a syntax error: every temporary is free.
void RecoverFromSyntaxError();

}  // namespace pass1
