/*
 * Ends each output in one of two ways, a "Created:" message or E003 and the end of the compile;
 * the program image is written here, while side files come with their outcome already decided by
 * the caller.
 */
#include "compiler/output/output_file.h"

#include <cstdio>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/diagnostics/terminate.h"
#include "compiler/frontend/compile_state.h"

namespace tavoc {

void WriteOutputFile(CompileState& state, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Buffered bytes may reach the disk only at the close, so a failed fclose, as on a full disk,
  // also counts as not written.
  if (file != nullptr && std::fclose(file) != 0) written = false;
  if (!written) {
    // A partly written program must not be left behind as if it were whole.
    if (file != nullptr) std::remove(name.c_str());
    MessageOut(state, "      ** E003 ** Error Opening File: " + name, true);
    Terminate(state, kExitNormal);
  }
  // Set only once the file is complete; the symbol listing's page headers print this name.
  state.OutputFileName = name;
  MessageOut(state, "Created:  " + name, false);
  if (state.options.DiskListing) MessageOut(state, "Created:  " + state.diagnostics.ListingName, false);
}

void FinishSideFile(CompileState& state, const std::string& name, bool written) {
  if (!written) {
    std::remove(name.c_str());
    MessageOut(state, "      ** E003 ** Error Opening File: " + name, true);
    Terminate(state, kExitNormal);
  }
  MessageOut(state, "Created:  " + name, false);
}

}  // namespace tavoc
