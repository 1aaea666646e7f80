// Tokens of pass 2's scanner: the pieces of one line of the pass-1 output NAME.TMP.
#pragma once

#include <cstdint>
#include <string>

namespace gwt2 {

// Token kinds. Labels, comment lines and constants are told apart by their
// first characters; names by the keyword list and the "TAVO" prefix of the
// temporaries pass 1 makes.
enum class TokenKind : uint8_t {
  EndOfLine,        // newline or carriage return
  LabelDefinition,  // "L" or "W", digits, ":" at the start of a line
  LabelReference,   // the same pattern elsewhere
  ErrorLine,        // "***..." or "digits: " at the start of a line
  WarningLine,      // "*..." at the start of a line
  Comment,          // "REM" and the rest of the line
  Constant,         // number, hexadecimal or octal constant, quoted string
  If,               // the keywords with a kind of their own
  Else,
  Endif,
  For,
  Next,
  Print,
  Lprint,
  Keyword,      // every other keyword of the pass-2 list
  Temporary,    // any other name beginning with "TAVO"
  Name,         // any other name
  Equals,       // "="
  Plus,         // "+"
  Minus,        // "-"
  Times,        // "*"
  Divide,       // "/"
  LeftParen,    // "("
  RightParen,   // ")"
  Comma,        // ","
  Semicolon,    // ";"
  Relation,     // "<" "<=" ">" ">=" "<>"
  EndOfInput,   // end of NAME.TMP
  TokenTooLong  // a token over the token buffer (kTokenBufferSize)
};

// The longest token text the scanner accepts: the longest token pass 1
// writes, a name of a whole GW-BASIC line (255 characters) with its type
// character.
inline constexpr size_t kTokenBufferSize = 256;

struct Token {
  TokenKind kind = TokenKind::EndOfInput;
  std::string text;
  // A number with an exponent: the scanner asks for the floating-point warning.
  bool exponentWarning = false;
  // Set by the caller: the text holds the extended translations, whose
  // helper names ("TAVO_" and more) are ordinary names and whose helper
  // labels ("TAVO_" name and ":") are labels.
  bool extended = false;
};

// The kind of a name: its keyword kind, Temporary or Name.
TokenKind ClassifyName(const std::string& text);

}  // namespace gwt2
