// gwt2: pass 2 of the GW-BASIC converter, started by gwtrans.
#include "converter/pass2/pass2.h"
#include "host/signals.h"

int main(int argc, char** argv) {
  host::InstallBreakHandler(1);
  return gwt2::RunPass2(argc, argv);
}
