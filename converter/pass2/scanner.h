// Pass 2's scanner over the text of NAME.TMP: longest match, with a start
// state of its own at the beginning of a line, where label definitions and
// the comment lines of pass 1 are recognised (the rules: scanner.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "converter/pass2/token.h"

namespace gwt2 {

class Scanner {
 public:
  // Scans `text` (line ends already folded to '\n'); `extended`: the text
  // holds the extended translations (see Token::extended).
  // The text is read in place: it must outlive the scanner (so no temporary).
  explicit Scanner(const std::string& text, bool extended = false);
  explicit Scanner(std::string&& text, bool extended = false) = delete;
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;
  ~Scanner();

  // The next token; EndOfInput at the end, TokenTooLong for a token over
  // kTokenBufferSize characters.
  Token Next();

 private:
  std::string_view text_;   // the text scanned
  size_t at_ = 0;           // where the next token begins
  bool lineStart_ = true;   // at the start of a line (blanks keep this state)
  bool extended_ = false;
};

}  // namespace gwt2
