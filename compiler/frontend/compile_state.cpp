/*
 * Derives output file names from SourceName through the host's naming helper.
 */
#include "compiler/frontend/compile_state.h"

#include "host/file_names.h"

namespace tavoc {

std::string CompileState::DerivedFileName(std::string_view extension) const {
  return host::DerivedName(SourceName, extension);
}

}  // namespace tavoc
