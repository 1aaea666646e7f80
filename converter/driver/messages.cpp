/*
 * Prints the driver's longer console texts to stdout without flushing, which is left to the caller
 * or to program exit.
 */
#include "converter/driver/messages.h"

#include <cstdio>

namespace gwtrans {

namespace {

// Each string carries its own line ends, because fputs adds none. The newline that opens the first
// one ends the unfinished "Command format is: " line; after the bad-option line, which is already
// complete, it gives an empty line.
constexpr const char* kUsageLines[] = {
    "\nGWTRANS filename.BAS [option] [option] [option]\n\n",
    "where option=  NOCOMMENTS    don't write original source to output as REMs\n",
    "               NOWARNINGS    suppress warnings in output file\n",
    "               NOERRORS      suppress error messages in output file\n",
    "               EXTEND        translate more, so the output compiles and runs as is\n",
    "Examples:\nGWTRANS TEST.BAS\n",
    "GWTRANS TEST.BAS NOCOMMENTS\n",
    "GWTRANS TEST.BAS NOCOMMENTS NOWARNINGS NOERRORS\n",
    "GWTRANS TEST.BAS EXTEND NOWARNINGS\n",
    "\n\nDescription:  GWTRANS expects filename.BAS to be a GWBASIC program\n",
    "that has been stored in ASCII format.  It will convert this program to TAVO\n",
    "format and store it in a file with the same file name but with an\n",
    "extension of '.TAV'.  Based on the file you specify, GWTRANS will use the \n",
    "following files:\n",
    "        filename.BAS    <--input GWBASIC file name\n",
    "        filename.TAV    <--output TAVO file name\n",
    "        filename.LBL\t<--temporary file created/deleted by GWTRANS\n",
    "        filename.TMP    <--temporary file created/deleted by GWTRANS\n",
};

}  // namespace

void PrintUsage() {
  for (const char* line : kUsageLines) std::fputs(line, stdout);
}

// The two names differ when a directory was typed: for "src/test.bas" the first line shows the
// bare name, while LOAD and SAVE repeat the argument.
void PrintAsciiInstructions(const std::string& inputName, const std::string& typedName) {
  std::printf("File '%s' is not in GWBASIC ASCII format.\n", inputName.c_str());
  std::fputs("To convert the file to ASCII format, at a DOS prompt type:\n", stdout);
  std::fputs("               GWBASIC <enter> \n", stdout);
  std::printf("               LOAD \"%s\" <enter>\n", typedName.c_str());
  // The A makes GW-BASIC save plain text; without it the file would be tokenized again and fail
  // the driver's first-digit check.
  std::printf("               SAVE \"%s\",A <enter>\n", typedName.c_str());
  std::fputs("               SYSTEM <enter> \n", stdout);
  std::fputs("\n\nThen rerun GWTRANS\n", stdout);
}

}  // namespace gwtrans
