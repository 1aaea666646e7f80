// Pass 2's scanner: the tokens of the pass-1 output NAME.TMP.
//
// The rules, in priority order (longest match; when two rules match the same
// length the earlier one wins). LS: only at the start of a line (blanks and
// skipped characters keep that state); REST: the rest of the line, up to
// but not including the newline (a lone carriage return inside a line can
// only come from a string or comment of the GW-BASIC program, where pass 1
// keeps it as a character, so it is one here too).
//
//    1 LS  [LW] digits ":"                    label definition
//    2     [LW] digits ":"                    label reference
//    3 LS  "TAVO_" [A-Z0-9_]+ ":"             helper label definition (EXTEND),
//                                             otherwise the name without ":"
//    4     "TAVO_" [A-Z0-9_]+ ":"             helper label reference, likewise
//    5 LS  "***" REST                         error line
//    6 LS  digits ": "                        error line (a syntax error)
//    7 LS  "*" REST                           warning line
//    8     [Rr][Ee][Mm] REST                  comment
//    9     -? digits ("." digits?)?           constant
//   10     -? "." digits?                     constant
//   11     "&" [Hh] hex digits                constant
//   12     "&" [Oo] octal digits              constant
//   13     '"' no '"' or newline '"'          constant
//   14     -? digits? "." digits? [EeDd] -? digits?
//                                             constant with the exponent warning
//   15     letter [A-Za-z0-9_]* [$%@#]?       keyword, temporary or name
//   16     "_" [A-Za-z0-9_]+ "@"?             name (FOR limit and step cells)
//   17-26  = + - * / ( ) , ; and < <= > >= <> the operators
//   27     newline or carriage return         end of line; line start follows
//   28     blanks and tabs                    skipped
//   29     any other character                skipped
#include "converter/pass2/scanner.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace gwt2 {

namespace {

// Character classes, one bit each, looked up by byte value.
constexpr unsigned char kDigitClass = 1, kLetterClass = 2, kNameClass = 4;
constexpr std::array<unsigned char, 256> CharacterClasses() {
  std::array<unsigned char, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    bool digit = c >= '0' && c <= '9';
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    classes[static_cast<size_t>(c)] = static_cast<unsigned char>((digit ? kDigitClass : 0) | (letter ? kLetterClass : 0) |
                                                                 (digit || letter || c == '_' ? kNameClass : 0));
  }
  return classes;
}
constexpr std::array<unsigned char, 256> kClasses = CharacterClasses();

bool HasClass(char c, unsigned char mask) { return (kClasses[static_cast<unsigned char>(c)] & mask) != 0; }
bool IsDigit(char c) { return HasClass(c, kDigitClass); }
bool IsLetter(char c) { return HasClass(c, kLetterClass); }
bool IsNameChar(char c) { return HasClass(c, kNameClass); }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The rules' outcomes, apart from the token kinds they give.
enum class Action : unsigned char {
  Token,          // the matched text is the token
  HelperLabel,    // rules 3 and 4: a label with EXTEND, else the name without ":"
  Exponent,       // rule 14: a constant that asks for the warning
  Name,           // rule 15: the kind from the keyword list
  EndOfLine,      // rule 27
  Skip,           // rules 28 and 29
};

struct Match {
  size_t length = 0;
  TokenKind kind = TokenKind::Name;
  Action action = Action::Skip;
};

// Lengths of the patterns at `at` (0: no match).
class Patterns {
 public:
  explicit Patterns(std::string_view text) : text_(text) {}

  char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  bool Has(size_t i) const { return i < text_.size(); }

  size_t Digits(size_t i) const {
    size_t start = i;
    while (Has(i) && IsDigit(text_[i])) ++i;
    return i - start;
  }
  // From `at` up to the newline (or the end).
  size_t Rest(size_t at) const {
    size_t end = text_.find('\n', at);
    return (end == std::string_view::npos ? text_.size() : end) - at;
  }
  // [LW] digits ":"
  size_t Label(size_t at) const {
    if (At(at) != 'L' && At(at) != 'W') return 0;
    size_t digits = Digits(at + 1);
    return digits > 0 && At(at + 1 + digits) == ':' ? digits + 2 : 0;
  }
  // "TAVO_" [A-Z0-9_]+ ":"
  size_t HelperLabel(size_t at) const {
    if (At(at) != 'T' || At(at + 1) != 'A' || At(at + 2) != 'V' || At(at + 3) != 'O' || At(at + 4) != '_') return 0;
    size_t i = at + 5;
    while (Has(i) && ((text_[i] >= 'A' && text_[i] <= 'Z') || IsDigit(text_[i]) || text_[i] == '_')) ++i;
    return i > at + 5 && At(i) == ':' ? i + 1 - at : 0;
  }
  // -? digits ("." digits?)?
  size_t Number(size_t at) const {
    size_t i = at + (At(at) == '-' ? 1 : 0);
    size_t digits = Digits(i);
    if (digits == 0) return 0;
    i += digits;
    if (At(i) == '.') i += 1 + Digits(i + 1);
    return i - at;
  }
  // -? "." digits?
  size_t Fraction(size_t at) const {
    size_t i = at + (At(at) == '-' ? 1 : 0);
    if (At(i) != '.') return 0;
    return i + 1 + Digits(i + 1) - at;
  }
  // "&" [Hh] hex digits, "&" [Oo] octal digits
  size_t Radix(size_t at) const {
    if (At(at) != '&') return 0;
    char mark = At(at + 1);
    size_t i = at + 2;
    if (mark == 'H' || mark == 'h') {
      while (Has(i) && IsHexDigit(text_[i])) ++i;
    } else if (mark == 'O' || mark == 'o') {
      while (Has(i) && text_[i] >= '0' && text_[i] <= '7') ++i;
    }
    return i > at + 2 ? i - at : 0;
  }
  // '"' anything but '"' and newline, '"'
  size_t String(size_t at) const {
    if (At(at) != '"') return 0;
    size_t i = at + 1;
    while (Has(i) && text_[i] != '"' && text_[i] != '\n') ++i;
    return At(i) == '"' && Has(i) ? i + 1 - at : 0;
  }
  // -? digits? "." digits? [EeDd] -? digits?
  size_t Exponent(size_t at) const {
    size_t i = at + (At(at) == '-' ? 1 : 0);
    i += Digits(i);
    if (At(i) != '.') return 0;
    ++i;
    i += Digits(i);
    char e = At(i);
    if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return 0;
    ++i;
    if (At(i) == '-') ++i;
    i += Digits(i);
    return i - at;
  }
  // letter [A-Za-z0-9_]* [$%@#]?
  size_t Word(size_t at) const {
    if (!IsLetter(At(at))) return 0;
    size_t i = at + 1;
    while (Has(i) && IsNameChar(text_[i])) ++i;
    char type = At(i);
    if (Has(i) && (type == '$' || type == '%' || type == '@' || type == '#')) ++i;
    return i - at;
  }
  // "_" [A-Za-z0-9_]+ "@"?
  size_t Cell(size_t at) const {
    if (At(at) != '_') return 0;
    size_t i = at + 1;
    while (Has(i) && IsNameChar(text_[i])) ++i;
    if (i == at + 1) return 0;
    if (At(i) == '@' && Has(i)) ++i;
    return i - at;
  }
  // [Rr][Ee][Mm] REST
  size_t Remark(size_t at) const {
    char r = At(at), e = At(at + 1), m = At(at + 2);
    if ((r != 'R' && r != 'r') || (e != 'E' && e != 'e') || (m != 'M' && m != 'm') || !Has(at + 2)) return 0;
    return Rest(at);
  }

 private:
  std::string_view text_;
};

// Keeps the first of the longest matches offered in priority order.
void Offer(Match& best, size_t length, TokenKind kind, Action action = Action::Token) {
  if (length > best.length) best = {length, kind, action};
}

// The rules that can match at `at` are offered in their priority order;
// which they are follows from the first character.
Match Longest(const Patterns& p, size_t at, bool lineStart) {
  Match best;
  const char c = p.At(at);
  switch (c) {
    case 'L':
    case 'W': {
      // Rules 1 and 2 match the same text: the first where it may stand.
      const size_t label = p.Label(at);
      Offer(best, label, lineStart ? TokenKind::LabelDefinition : TokenKind::LabelReference);
      Offer(best, p.Word(at), TokenKind::Name, Action::Name);
      return best;
    }
    case 'T': {
      const size_t label = p.HelperLabel(at);
      Offer(best, label, lineStart ? TokenKind::LabelDefinition : TokenKind::LabelReference, Action::HelperLabel);
      Offer(best, p.Word(at), TokenKind::Name, Action::Name);
      return best;
    }
    case 'R':
    case 'r':
      Offer(best, p.Remark(at), TokenKind::Comment);
      Offer(best, p.Word(at), TokenKind::Name, Action::Name);
      return best;
    case '*':
      if (lineStart) {
        if (p.At(at + 1) == '*' && p.At(at + 2) == '*') Offer(best, p.Rest(at), TokenKind::ErrorLine);
        Offer(best, p.Rest(at), TokenKind::WarningLine);
      }
      Offer(best, 1, TokenKind::Times);
      return best;
    case '-':
    case '.':
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
      if (lineStart && IsDigit(c)) {
        size_t digits = p.Digits(at);
        if (p.At(at + digits) == ':' && p.At(at + digits + 1) == ' ') Offer(best, digits + 2, TokenKind::ErrorLine);
      }
      Offer(best, p.Number(at), TokenKind::Constant);
      Offer(best, p.Fraction(at), TokenKind::Constant);
      Offer(best, p.Exponent(at), TokenKind::Constant, Action::Exponent);
      if (c == '-') Offer(best, 1, TokenKind::Minus);
      return best;
    case '&': Offer(best, p.Radix(at), TokenKind::Constant); break;
    case '"': Offer(best, p.String(at), TokenKind::Constant); break;
    case '_': Offer(best, p.Cell(at), TokenKind::Name); break;
    case '=': return {1, TokenKind::Equals, Action::Token};
    case '+': return {1, TokenKind::Plus, Action::Token};
    case '/': return {1, TokenKind::Divide, Action::Token};
    case '(': return {1, TokenKind::LeftParen, Action::Token};
    case ')': return {1, TokenKind::RightParen, Action::Token};
    case ',': return {1, TokenKind::Comma, Action::Token};
    case ';': return {1, TokenKind::Semicolon, Action::Token};
    case '<': return {p.At(at + 1) == '=' || p.At(at + 1) == '>' ? size_t{2} : size_t{1}, TokenKind::Relation, Action::Token};
    case '>': return {p.At(at + 1) == '=' ? size_t{2} : size_t{1}, TokenKind::Relation, Action::Token};
    case '\n':
    case '\r': return {1, TokenKind::EndOfLine, Action::EndOfLine};
    case ' ':
    case '\t': {
      size_t i = at;
      while (p.At(i) == ' ' || p.At(i) == '\t') ++i;
      return {i - at, TokenKind::Name, Action::Skip};
    }
    default:
      if (IsLetter(c)) Offer(best, p.Word(at), TokenKind::Name, Action::Name);
      break;
  }
  Offer(best, 1, TokenKind::Name, Action::Skip);  // any other character
  return best;
}

}  // namespace

Scanner::Scanner(const std::string& text, bool extended) : text_(text), extended_(extended) {}

Scanner::~Scanner() = default;

Token Scanner::Next() {
  Token token;
  token.extended = extended_;
  const Patterns patterns(text_);
  while (at_ < text_.size()) {
    // Blanks between tokens, the commonest skip, without the rules.
    if (text_[at_] == ' ' || text_[at_] == '\t') {
      ++at_;
      continue;
    }
    const Match match = Longest(patterns, at_, lineStart_);
    const size_t start = at_;
    at_ += match.length;
    if (match.action == Action::Skip) continue;
    lineStart_ = match.action == Action::EndOfLine;
    switch (match.action) {
      case Action::Skip:
        break;
      case Action::EndOfLine:
        token.kind = TokenKind::EndOfLine;
        token.text = "EOL";
        break;
      case Action::HelperLabel:
        if (extended_) {
          token.kind = match.kind;
          token.text.append(text_.data() + start, match.length);
        } else {
          // The name without its ":", which is then skipped.
          --at_;
          token.kind = TokenKind::Temporary;
          token.text.append(text_.data() + start, match.length - 1);
        }
        break;
      case Action::Name:
        token.text.append(text_.data() + start, match.length);
        token.kind = ClassifyName(token.text);
        // The helper variables of the extended translations are not pass-1
        // temporaries: no rewrite folds them.
        if (token.kind == TokenKind::Temporary && extended_ && token.text.compare(0, 5, "TAVO_") == 0)
          token.kind = TokenKind::Name;
        break;
      case Action::Exponent:
        token.exponentWarning = true;
        [[fallthrough]];
      case Action::Token:
        token.kind = match.kind;
        token.text.append(text_.data() + start, match.length);
        break;
    }
    // A comment is copied whole and needs no token buffer: pass 1 writes an
    // apostrophe comment of a whole GW-BASIC line as "REM " and its text.
    if (token.text.size() > kTokenBufferSize && token.kind != TokenKind::Comment) token.kind = TokenKind::TokenTooLong;
    return token;
  }
  token.kind = TokenKind::EndOfInput;
  return token;
}

}  // namespace gwt2
