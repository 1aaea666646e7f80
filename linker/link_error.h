// The one way the linker fails: a message naming the file and what is wrong
// with it. Every reader and step throws it; tavolink's main prints it and
// exits with a non-zero code, leaving no executable behind.
#pragma once

#include <string>

namespace tavolink {

struct LinkError {
  std::string message;
};

[[noreturn]] inline void Fail(std::string message) { throw LinkError{std::move(message)}; }

}  // namespace tavolink
