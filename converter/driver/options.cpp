/*
 * Matches each option word regardless of case and records it for the driver, pass 2 and the
 * summary.
 */
#include "converter/driver/options.h"

#include "host/file_names.h"

namespace gwtrans {

namespace {

// An option is compared on at most this many characters.
constexpr size_t kOptionLength = 79;

}  // namespace

bool ReadOptions(const std::vector<std::string>& options, OptionState& state, std::string& badOption) {
  for (const std::string& option : options) {
    const std::string word = host::ToUpperAscii(option.substr(0, kOptionLength));
    if (word == "NOCOMMENTS") {
      state.comments = word;
    } else if (word == "NOWARNINGS") {
      state.warnings = word;
    } else if (word == "NOERRORS") {
      state.errors = word;
    } else if (word == "EXTEND") {
      state.extend = true;
    } else if (word == "PAUSEONERROR") {
      state.pauseOnError = true;
    } else {
      // Options read before this one stay in effect: PAUSEONERROR pauses after the error message
      // only if it stands before the bad word.
      badOption = word;
      return false;
    }
  }
  return true;
}

}  // namespace gwtrans
