#include "converter/pass2/source_copy.h"

namespace gwt2 {

namespace {

// Longest piece of a source line copied into one REM line.
constexpr size_t kSourcePiece = 127;
// Line numbers are read no further than this; larger ones all compare alike.
constexpr long kNumberCeiling = 1000000000L;

long DigitsValue(const std::string& text, size_t start) {
  long value = 0;
  for (size_t i = start; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kNumberCeiling) return kNumberCeiling;
  }
  return value;
}

// What goes between "REM" and a piece. tavoc joins a '#' to the blanks
// before it ("PRINT #1" gives the keyword PRINT#), so in an indented line a
// piece whose first character after its blanks is '#' would turn "REM" into
// "REM#", an unknown keyword; a tab is not taken back, so such a piece keeps
// all its characters behind "REM" and a tab. (At the left margin tavoc
// takes any line that starts with "REM" as a comment.)
const char* RemSeparator(const std::string& piece, size_t tabs) {
  size_t first = piece.find_first_not_of(' ');
  bool joinsRem = tabs > 0 && first != std::string::npos && piece[first] == '#';
  return joinsRem ? "REM\t" : "REM ";
}

}  // namespace

long GroupNumber(const std::string& firstToken) {
  if (firstToken.empty() || firstToken[0] == 'W') return 0;
  return DigitsValue(firstToken, 1);
}

long LeadingNumber(const std::string& line) {
  size_t start = 0;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  return DigitsValue(line, start);
}

void SourceCopier::CopyUpTo(long groupNumber, int level) {
  std::string& piece = piece_;
  // The REM lines go out together, in the order they are made.
  std::string& text = text_;
  text.clear();
  const size_t pieceLength = shortPieces_ ? kShortSourcePiece : kSourcePiece;
  const size_t tabs = level > 0 ? static_cast<size_t>(level) : 0;
  while (!ended_ && lastNumber_ < groupNumber) {
    if (!source_.ReadLine(piece, pieceLength)) {
      ended_ = true;
      break;
    }
    text += '\n';
    text.append(tabs, '\t');
    text += RemSeparator(piece, tabs);
    text += piece;
    lastNumber_ = LeadingNumber(piece);
    // A line longer than one piece goes on in further REM lines. Every piece
    // ends its REM line, also the last line of a file without a line end,
    // so that nothing that follows becomes part of the comment.
    while (piece.back() != '\n') {
      text += '\n';
      if (!source_.ReadLine(piece, pieceLength)) {
        ended_ = true;
        break;
      }
      text.append(tabs, '\t');
      text += RemSeparator(piece, tabs);
      text += piece;
    }
  }
  output_.Write(text);
}

}  // namespace gwt2
