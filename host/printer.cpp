#include "host/printer.h"

#include <signal.h>
#include <unistd.h>

#include "host/process.h"

namespace host {

bool Printer::Open() {
  if (fd_ >= 0) return true;
  if (failed_) return false;
  // A printer that goes away must not kill us with SIGPIPE; writes fail instead.
  ::signal(SIGPIPE, SIG_IGN);
  fd_ = StartChildWithInput("lpr", {}, pid_);
  if (fd_ < 0) failed_ = true;
  return fd_ >= 0;
}

bool Printer::Write(std::string_view text) {
  if (!Open()) return false;
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void Printer::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  if (pid_ > 0) WaitChild(pid_);
  pid_ = -1;
}

}  // namespace host
