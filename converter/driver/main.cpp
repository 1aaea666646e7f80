// gwtrans: converts a GW-BASIC program saved as ASCII text into TAVO source.
#include <string>
#include <vector>

#include "converter/driver/driver.h"
#include "host/process.h"
#include "host/signals.h"

int main(int argc, char** argv) {
  host::InstallBreakHandler(gwtrans::kExitFailure);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return gwtrans::RunDriver(arguments, host::ExecutableDirectory());
}
