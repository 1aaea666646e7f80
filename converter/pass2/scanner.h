// Pass 2's scanner over the text of NAME.TMP: longest match, with a start
// state of its own at the beginning of a line, where label definitions and
// the comment lines of pass 1 are recognised (the rules: scanner.l, which
// flex turns into the scanner).
#pragma once

#include <cstddef>
#include <string>

#include "converter/pass2/token.h"

namespace gwt2 {

class Scanner {
 public:
  // Scans `text` (line ends already folded to '\n'); `extended`: the text
  // holds the extended translations (see Token::extended).
  // The text is read in place: the scanner puts the two NUL bytes that end
  // its buffer after it and, while a token is out, a NUL after that token;
  // the text is as it was once the scanner is gone. So it must outlive the
  // scanner and nothing else may read or change it meanwhile.
  explicit Scanner(std::string& text, bool extended = false);
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;
  ~Scanner();

  // The next token; EndOfInput at the end (and on every call after it),
  // TokenTooLong for a token over kTokenBufferSize characters.
  Token Next();

 private:
  std::string& text_;       // the text scanned, with the buffer's end
  size_t size_ = 0;         // its length without that end
  void* state_ = nullptr;   // the generated scanner's state
  bool extended_ = false;
  bool ended_ = false;      // the end of the text was reached
};

}  // namespace gwt2
