// tavolink: the kit's linker, in place of the DOS linker.
#include <string>
#include <vector>

#include "linker/link_files.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return tavolink::RunTavolink(arguments);
}
