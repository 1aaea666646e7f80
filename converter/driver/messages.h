// The console texts of gwtrans.
#pragma once

#include <string>

namespace gwtrans {

// The usage text, printed after "Command format is: " or a bad-option line.
void PrintUsage();

// The instructions for a program saved in GW-BASIC's tokenized form;
// `inputName` is the file as found, `typedName` the argument as typed.
void PrintAsciiInstructions(const std::string& inputName, const std::string& typedName);

}  // namespace gwtrans
