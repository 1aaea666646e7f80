// Fuzz target of the converter's pass 1: the input is a GW-BASIC program
// (NAME.BAS) translated by gwt1's own entry point in a scratch folder. When
// pass 1 succeeds, pass 2 reads what it wrote, so that the whole conversion
// runs on the text pass 1 really makes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "converter/pass1/scanner_actions.h"
#include "converter/pass1/translator.h"
#include "converter/pass2/pass2.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/scratch_directory.h"

namespace {

// Pass 1 ends the process (exit code 1) on a token longer than its token
// buffer (a whole GW-BASIC line), and a token never spans more than one line
// and its newline. Lines one shorter than the buffer keep every input inside
// the process.
constexpr size_t kLongestLine = pass1::kTokenBufferSize - 1;

bool HasLongLine(std::string_view text) {
  size_t length = 0;
  for (char c : text) {
    length = c == '\n' ? 0 : length + 1;
    if (length > kLongestLine) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view program(reinterpret_cast<const char*>(data), size);
  if (HasLongLine(program)) return -1;
  // The folder is not emptied between inputs: every file a pass reads is
  // written anew for this input first (NAME.BAS here, NAME.TMP and NAME.LBL
  // by pass 1, which pass 2 reads only after pass 1 has succeeded), so
  // nothing of an earlier input is read, and the removals would cost more
  // than the passes on a short input.
  static const fuzz::ScratchDirectory directory;
  directory.Write("PROG.BAS", program);

  const int pass1Code = pass1::RunPass1(directory.File("PROG.BAS"), directory.File("PROG.TMP"),
                                        directory.File("PROG.LBL"));
  // The tables of pass 1 live for a whole run of gwt1; each input is a run.
  pass1::ResetTranslator();
  if (pass1Code != pass1::kExitSuccess) return 0;

  const std::string tmp = directory.File("PROG.TMP"), tav = directory.File("PROG.TAV");
  const std::string bas = directory.File("PROG.BAS"), lbl = directory.File("PROG.LBL");
  const char* const arguments[] = {"gwt2", tmp.c_str(), tav.c_str(), bas.c_str(), lbl.c_str(),
                                   "", "", "", "gwt2"};
  gwt2::RunPass2(static_cast<int>(std::size(arguments)), arguments);
  return 0;
}
