// Pass 2's scanner: a table of NAME.TMP text -> the tokens it is cut into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/pass2/scanner.h"

namespace {

using gwt2::TokenKind;

const char* KindName(TokenKind kind) {
  switch (kind) {
    case TokenKind::EndOfLine: return "EOL";
    case TokenKind::LabelDefinition: return "LABELDEF";
    case TokenKind::LabelReference: return "LABELREF";
    case TokenKind::ErrorLine: return "ERRORLINE";
    case TokenKind::WarningLine: return "WARNING";
    case TokenKind::Comment: return "COMMENT";
    case TokenKind::Constant: return "CONST";
    case TokenKind::If: return "IF";
    case TokenKind::Else: return "ELSE";
    case TokenKind::Endif: return "ENDIF";
    case TokenKind::For: return "FOR";
    case TokenKind::Next: return "NEXT";
    case TokenKind::Print: return "PRINT";
    case TokenKind::Lprint: return "LPRINT";
    case TokenKind::Keyword: return "KEYWORD";
    case TokenKind::Temporary: return "TEMP";
    case TokenKind::Name: return "NAME";
    case TokenKind::Equals: return "=";
    case TokenKind::Plus: return "+";
    case TokenKind::Minus: return "-";
    case TokenKind::Times: return "*";
    case TokenKind::Divide: return "/";
    case TokenKind::LeftParen: return "(";
    case TokenKind::RightParen: return ")";
    case TokenKind::Comma: return ",";
    case TokenKind::Semicolon: return ";";
    case TokenKind::Relation: return "REL";
    case TokenKind::EndOfInput: return "END";
    case TokenKind::TokenTooLong: return "TOOLONG";
  }
  return "?";
}

// The tokens of `text` as "KIND:text" items joined by blanks (EOL without text).
std::string Scan(std::string text, bool* exponentWarning = nullptr) {
  gwt2::Scanner scanner(text);
  std::string out;
  for (int guard = 0; guard < 100; ++guard) {
    gwt2::Token token = scanner.Next();
    if (token.kind == TokenKind::EndOfInput) break;
    if (exponentWarning != nullptr && token.exponentWarning) *exponentWarning = true;
    if (!out.empty()) out += ' ';
    out += KindName(token.kind);
    if (token.kind != TokenKind::EndOfLine && token.kind != TokenKind::TokenTooLong) out += ":" + token.text;
    if (token.kind == TokenKind::TokenTooLong) break;
  }
  return out;
}

struct ScanCase {
  const char* text;
  const char* tokens;
};

const ScanCase kScanCases[] = {
    // Label definitions at the start of a line, references elsewhere.
    {"L100:\n", "LABELDEF:L100: EOL"},
    {"W0:\n", "LABELDEF:W0: EOL"},
    {"GOTO L100:\n", "KEYWORD:GOTO LABELREF:L100: EOL"},
    {"IF TAVO0$<>0 THEN W0:\n", "IF:IF TEMP:TAVO0$ REL:<> CONST:0 KEYWORD:THEN LABELREF:W0: EOL"},
    // Comment lines: errors, pass-1 syntax errors, warnings, REM.
    {"*** 'SIN' function not supported\n", "ERRORLINE:*** 'SIN' function not supported EOL"},
    {"2: Syntax error\n", "ERRORLINE:2:  NAME:Syntax KEYWORD:error EOL"},
    {"* TAVO uses TIMER option\n", "WARNING:* TAVO uses TIMER option EOL"},
    {"** two stars\n", "WARNING:** two stars EOL"},
    {"REM hello: world\n", "COMMENT:REM hello: world EOL"},
    {"rem a comment in lower case: one token\n", "COMMENT:rem a comment in lower case: one token EOL"},
    {"A@ = 1 * 2\n", "NAME:A@ =:= CONST:1 *:* CONST:2 EOL"},
    // Constants: a minus sign before a digit belongs to the number.
    {"TAVO0@=TAVO0@-1\n", "TEMP:TAVO0@ =:= TEMP:TAVO0@ CONST:-1 EOL"},
    {"A@ = B@ - TAVO1@\n", "NAME:A@ =:= NAME:B@ -:- TEMP:TAVO1@ EOL"},
    {"X@ = .5 + 5.\n", "NAME:X@ =:= CONST:.5 +:+ CONST:5. EOL"},
    {"X = &HFFFF + &o17\n", "NAME:X =:= CONST:&HFFFF +:+ CONST:&o17 EOL"},
    {"TAVO0$ = \"A: B\"\n", "TEMP:TAVO0$ =:= CONST:\"A: B\" EOL"},
    {"TAVO0$ = \"unclosed\n", "TEMP:TAVO0$ =:= NAME:unclosed EOL"},
    {"TAVO0@ = 1.5E3\n", "TEMP:TAVO0@ =:= CONST:1.5E3 EOL"},
    // Keywords in any case, with their own kinds for the block words.
    {"print TAVO0@;\n", "PRINT:print TEMP:TAVO0@ ;:; EOL"},
    {"FOR I@ = 1 TO 10\nNEXT I@\n",
     "FOR:FOR NAME:I@ =:= CONST:1 KEYWORD:TO CONST:10 EOL NEXT:NEXT NAME:I@ EOL"},
    // A FOR statement's cells are names, never temporaries that a fold
    // could replace.
    {"_TO1@ = TAVO1@ - _STEP1@\nFOR J = 1 TO _TO12\n",
     "NAME:_TO1@ =:= TEMP:TAVO1@ -:- NAME:_STEP1@ EOL FOR:FOR NAME:J =:= CONST:1 KEYWORD:TO NAME:_TO12 EOL"},
    {"ELSE\nENDIF\nLPRINT \"\"\n", "ELSE:ELSE EOL ENDIF:ENDIF EOL LPRINT:LPRINT CONST:\"\" EOL"},
    {"TAVO0$ = CHR$  (TAVO0@)\n", "TEMP:TAVO0$ =:= KEYWORD:CHR$ (:( TEMP:TAVO0@ ):) EOL"},
    {"PRINT# <,TAVO0@;\n", "KEYWORD:PRINT# REL:< ,:, TEMP:TAVO0@ ;:; EOL"},
    // Temporaries are the names beginning with TAVO, in upper case.
    {"TAVOX@ = tavo@\n", "TEMP:TAVOX@ =:= NAME:tavo@ EOL"},
    {"x_y@ = A@(TAVO0)\n", "NAME:x_y@ =:= NAME:A@ (:( TEMP:TAVO0 ):) EOL"},
    // Skipped characters: ":" outside labels, "#", "?", a lone quote.
    {"A ? # : B\n", "NAME:A NAME:B EOL"},
    // A label pattern is a definition only at the start of a line, blanks allowed.
    {"  L5:\nX L5:\n", "LABELDEF:L5: EOL NAME:X LABELREF:L5: EOL"},
    // A carriage return is a line end of its own, except inside a string or
    // a comment line, where pass 1 keeps it as a character of the text.
    {"A\rB\n", "NAME:A EOL NAME:B EOL"},
    {"TAVO0$ = \"A\rB\"\n", "TEMP:TAVO0$ =:= CONST:\"A\rB\" EOL"},
    {"REM A\rB\n", "COMMENT:REM A\rB EOL"},
    {"*** A\rB\n", "ERRORLINE:*** A\rB EOL"},
    {"* A\rB\n", "WARNING:* A\rB EOL"},
    // Longest match, the earlier rule between equals: REM alone is a
    // comment, a label needs its digits and colon, a number takes a "."
    // and an exponent only after it, "." alone is a constant.
    {"REM\nREMX = 1\n", "COMMENT:REM EOL COMMENT:REMX = 1 EOL"},
    {"GOTO L10X:\nL:\n", "KEYWORD:GOTO NAME:L10X EOL NAME:L EOL"},
    {"X = 1E5 + 1.E + -. + .\n", "NAME:X =:= CONST:1 NAME:E5 +:+ CONST:1.E +:+ CONST:-. +:+ CONST:. EOL"},
    {"X = &H + &HFZ + &O8\n", "NAME:X =:= NAME:H +:+ CONST:&HF NAME:Z +:+ NAME:O8 EOL"},
    {"IF A <>= B >< C\n", "IF:IF NAME:A REL:<> =:= NAME:B REL:> REL:< NAME:C EOL"},
    // The line-start rules hold after blanks and skipped characters, and
    // nowhere else: stars are operators, a "12: " a number.
    {" ? *** x\nA *** 12: \n", "ERRORLINE:*** x EOL NAME:A *:* *:* *:* CONST:12 EOL"},
    {"12:x\n", "CONST:12 NAME:x EOL"},
    // A helper label's name without EXTEND: the name, then the ":" skipped.
    {"TAVO_KEYS:\nGOSUB TAVO_KEYS:\n", "TEMP:TAVO_KEYS EOL KEYWORD:GOSUB TEMP:TAVO_KEYS EOL"},
    // Blanks and tabs before a token are not part of it, wherever they
    // stand: at a line start, before a line end, at the end of the text.
    {"\t \tL7:\t\n \t*** x\n\t12: \n", "LABELDEF:L7: EOL ERRORLINE:*** x EOL ERRORLINE:12:  EOL"},
    {"\tX\t=\t-1 \t", "NAME:X =:= CONST:-1"},
    // Beginnings of patterns that fail further on give back what they took:
    // the "&" or the quote alone is skipped, "12:" is the number.
    {" &H\n\"A B\n  12:\n", "NAME:H EOL NAME:A NAME:B EOL CONST:12 EOL"},
    {"12:: \n&O(&h\n", "CONST:12 EOL NAME:O (:( NAME:h EOL"},
};

TEST(Pass2Scanner, CutsTextIntoTokens) {
  for (const ScanCase& c : kScanCases) EXPECT_EQ(c.tokens, Scan(c.text)) << "text: " << c.text;
}

TEST(Pass2Scanner, ExtendedHelperLabels) {
  std::string text = "TAVO_KEYS:\nGOSUB TAVO_KEYS:\nTAVO_K@ = TAVO0@\n";
  gwt2::Scanner scanner(text, true);
  std::string out;
  for (gwt2::Token token = scanner.Next(); token.kind != TokenKind::EndOfInput; token = scanner.Next())
    out += std::string(KindName(token.kind)) + ":" + token.text + " ";
  EXPECT_EQ("LABELDEF:TAVO_KEYS: EOL:EOL KEYWORD:GOSUB LABELREF:TAVO_KEYS: EOL:EOL NAME:TAVO_K@ =:= TEMP:TAVO0@ EOL:EOL ",
            out);
}

TEST(Pass2Scanner, ReadsTheTextInPlaceAndGivesItBack) {
  // Stopped after a token (the byte after it is held aside meanwhile) and
  // after the end: the text is as it was, and the end stays the end.
  static const char kText[] = "A@ = \"X\"\nREM \0 and \xff\n";
  const std::string original(kText, sizeof kText - 1);
  std::string text = original;
  {
    gwt2::Scanner scanner(text);
    EXPECT_EQ("A@", scanner.Next().text);
  }
  EXPECT_EQ(original, text);
  {
    gwt2::Scanner scanner(text);
    int tokens = 0;
    while (scanner.Next().kind != TokenKind::EndOfInput) ++tokens;
    EXPECT_EQ(6, tokens);  // A@ = "X" EOL, the comment (with its NUL byte), EOL
    EXPECT_EQ(TokenKind::EndOfInput, scanner.Next().kind);
  }
  EXPECT_EQ(original, text);
}

TEST(Pass2Scanner, AsksForWarningOnExponentOnly) {
  bool warned = false;
  Scan("TAVO0@ = 1.E5\n", &warned);
  EXPECT_TRUE(warned);
  warned = false;
  Scan("TAVO0@ = 1.5\n", &warned);
  EXPECT_FALSE(warned);
}

TEST(Pass2Scanner, TokenBufferLimit) {
  // The longest token pass 1 writes fits: a name of a whole GW-BASIC line
  // (255 characters) and its type character; one more does not.
  std::string fits = std::string(255, 'x') + "@";
  std::string over = "\"" + std::string(255, 'x') + "\"";
  EXPECT_EQ("NAME:" + fits + " EOL", Scan(fits + "\n"));
  EXPECT_EQ("TOOLONG", Scan(over + "\n"));
}

TEST(Pass2Scanner, CommentsHaveNoTokenLimit) {
  // Pass 1 writes an apostrophe comment of a whole line as "REM " and its
  // text: more characters than the token buffer holds.
  std::string comment = "REM " + std::string(300, 'x');
  EXPECT_EQ("COMMENT:" + comment + " EOL", Scan(comment + "\n"));
}

}  // namespace
