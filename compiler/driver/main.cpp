/*
 * Passes the whole argv, program name included, to RunTavoc and returns its result.
 */
#include <string>
#include <vector>

#include "compiler/driver/driver.h"

int main(int argc, char** argv) {
  return tavoc::RunTavoc(std::vector<std::string>(argv, argv + argc));
}
