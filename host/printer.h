// The DOS standard printer stream: the `lpr` command found through PATH,
// started on first use, its standard input receiving the printer text.
#pragma once

#include <string_view>

namespace host {

class Printer {
 public:
  Printer() = default;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  ~Printer() { Close(); }

  // Starts lpr if it is not running yet; false when it cannot be started
  // (the printer is not ready).
  bool Open();
  // Sends text to the printer, starting it first if needed; false when not ready.
  bool Write(std::string_view text);
  // Ends the print job and waits for lpr.
  void Close();

 private:
  int fd_ = -1;
  int pid_ = -1;
  bool failed_ = false;
};

}  // namespace host
