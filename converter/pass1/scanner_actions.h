// What the pass-1 scanner does with each token it matches: the line count,
// the token-buffer limit, the copies into the token's value, the name
// mapping and the messages it writes into NAME.TMP. The automaton itself
// (the token rules and their priorities) is scanner.l.
#pragma once

#include "converter/pass1/pass1_value.h"

namespace pass1 {

constexpr int kTokenBufferSize = 100;  // the longest token text

// The scanner's own state, kept with the reentrant scanner.
struct ScannerState {
  int lineCount = 1;  // physical lines of NAME.BAS: 1 + the newlines consumed
  int tokenLine = 1;  // the physical line on which the latest token began
};

// Runs before every rule: a token over 100 characters ends pass 1 with
// "yylex: Token buffer overflow" and exit code 1; newlines are counted.
void BeginToken(ScannerState& state, const char* text, int length);

// The token-making rules; each fills `value` and returns the token.
int ScanLineNumber(Pass1Value& value, const char* text, int length);
int ScanNumber(Pass1Value& value, const char* text, int length);
int ScanFloatingNumber(Pass1Value& value, const char* text, int length);
int ScanString(Pass1Value& value, const char* text, int length);
// A string without its closing quote at the end of a line (the newline
// already given back, so it is not counted twice): closed with a quote.
int ScanUnclosedString(ScannerState& state, Pass1Value& value, const char* text, int length);
int ScanRemark(Pass1Value& value, const char* text, int length);
int ScanOperator(Pass1Value& value, int token, const char* text, int length);
// Keyword or variable: a variable is mapped, entered into the SymbolList and
// returned as STRVAR when its mapped name has "$", else as NUMVAR.
int ScanWord(Pass1Value& value, const char* text, int length);

// The rules that give no token.
void ScanTypeDeclaration(const char* text, int length);
void CopyHighByte(char byte);

}  // namespace pass1
