// Copies the GW-BASIC source lines of NAME.BAS into NAME.TAV as REM lines,
// each in front of the translation of its line.
#pragma once

#include <string>

#include "host/text_file.h"

namespace gwt2 {

class SourceCopier {
 public:
  // `shortPieces`: each REM line holds at most kShortSourcePiece characters
  // of the source, so that tavoc takes every copy (a line, a token and a
  // quoted string of a long source line would be too long for it).
  SourceCopier(host::TextReader& source, host::TextWriter& output, bool shortPieces = false)
      : source_(source), output_(output), shortPieces_(shortPieces) {}

  // Copies source lines while the number of the last one copied is below
  // `groupNumber`; each after an empty line, indented by `level` tabs.
  void CopyUpTo(long groupNumber, int level);

  long LastNumber() const { return lastNumber_; }

 private:
  host::TextReader& source_;
  host::TextWriter& output_;
  long lastNumber_ = 0;
  bool ended_ = false;
  bool shortPieces_ = false;
  std::string piece_;  // the piece of a source line being copied
  std::string text_;   // the REM lines of one CopyUpTo
};

// The longest piece of a source line in one REM line with short pieces.
inline constexpr size_t kShortSourcePiece = 70;

// The number of a group: the digits after the first character of its first
// token (L100: gives 100); a WHILE label counts as 0.
long GroupNumber(const std::string& firstToken);

// The leading number of a source line, as the line-number field of the
// line reads (blanks before it allowed; 0 when there is none).
long LeadingNumber(const std::string& line);

}  // namespace gwt2
