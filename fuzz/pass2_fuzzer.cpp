// Fuzz target of the converter's pass 2: the input holds NAME.TMP, and after
// NUL bytes, optionally NAME.LBL and NAME.BAS; its last byte's low three bits
// choose NOCOMMENTS, NOWARNINGS and NOERRORS. gwt2's own entry point reads
// them in a scratch folder and writes NAME.TAV there.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "converter/pass2/pass2.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/scratch_directory.h"

namespace {

// The input's NUL-separated parts: NAME.TMP, NAME.LBL, NAME.BAS (absent
// parts are empty files); anything after a third NUL belongs to NAME.BAS.
std::array<std::string_view, 3> SplitParts(std::string_view input) {
  std::array<std::string_view, 3> parts;
  for (size_t i = 0; i < parts.size() - 1; ++i) {
    const size_t end = input.find('\0');
    if (end == std::string_view::npos) {
      parts[i] = input;
      return parts;
    }
    parts[i] = input.substr(0, end);
    input.remove_prefix(end + 1);
  }
  parts.back() = input;
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return -1;
  const uint8_t optionBits = data[size - 1];
  const auto parts = SplitParts(std::string_view(reinterpret_cast<const char*>(data), size - 1));
  // The folder is not emptied between inputs: the three files pass 2 reads
  // are written anew for each input, and NAME.TAV is its own output.
  static const fuzz::ScratchDirectory directory;
  directory.Write("PROG.TMP", parts[0]);
  directory.Write("PROG.LBL", parts[1]);
  directory.Write("PROG.BAS", parts[2]);

  const std::string tmp = directory.File("PROG.TMP"), tav = directory.File("PROG.TAV");
  const std::string bas = directory.File("PROG.BAS"), lbl = directory.File("PROG.LBL");
  const char* const arguments[] = {"gwt2", tmp.c_str(), tav.c_str(), bas.c_str(), lbl.c_str(),
                                   optionBits & 0x01 ? "NOCOMMENTS" : "",
                                   optionBits & 0x02 ? "NOWARNINGS" : "",
                                   optionBits & 0x04 ? "NOERRORS" : "",
                                   "gwt2"};
  gwt2::RunPass2(static_cast<int>(std::size(arguments)), arguments);
  return 0;
}
