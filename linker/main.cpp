// tavolink: the kit's linker, in place of the DOS linker.
#include <string>
#include <vector>

#include "host/signals.h"
#include "linker/link_files.h"

int main(int argc, char** argv) {
  // A break removes the files being written; the old outputs stay.
  host::InstallBreakHandler(tavolink::kExitLinkFailed);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return tavolink::RunTavolink(arguments);
}
