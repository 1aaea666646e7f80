// CHAIN and COMMON: the COMMON variables travel in the file TAVO.CMN (file
// number 3), each as its name (a string) and its value as PRINT# writes
// it: a string up to its zero byte, a number in its bytes, so that it
// comes back exactly. An array goes as its name with "()", the number of
// its last element (an INT) and every element; the receiving program
// takes as many as its own array holds. Array sizes are known when the
// whole program is read, so the arrays are written by a subroutine after
// the program (TAVO_CMNA).
#include <cstdlib>
#include <string>
#include <vector>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"
#include "converter/pass1/symbol_list.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

namespace {

constexpr const char* kCommonFile = "\"TAVO.CMN\"";

// The variable that receives a value of this name's type while it is read.
const char* HolderFor(std::string_view name) {
  switch (TypeCharacterOf(name)) {
    case '$': return "TAVO_CS$";
    case '@': return "TAVO_CD@";
    case '&': return "TAVO_CL&";
    default: return "TAVO_CI";
  }
}

constexpr const char* kCommonArraysLabel = "TAVO_CMNA:";

// The number of the last element of a TAVO array, from the program's DIM
// lines (-1 when it has none).
long long LastElementOf(const std::string& array) {
  for (const DimmedArray& dimmed : DimmedArrays())
    if (dimmed.name == array) return dimmed.last;
  return -1;
}

// The lines that read one value into the holder of its type (its type
// character in TAVO_CT$).
std::string ReadHolderLines() {
  std::string text;
  const char* holders[][2] = {{"$", "TAVO_CS$"}, {"@", "TAVO_CD@"}, {"&", "TAVO_CL&"}};
  for (const auto& holder : holders)
    text += std::string("IF TAVO_CT$ = \"") + holder[0] + "\" THEN\nINPUT# 3," + holder[1] + "\nENDIF\n";
  text += "IF TAVO_CT$ <> \"$\" THEN\nIF TAVO_CT$ <> \"@\" THEN\nIF TAVO_CT$ <> \"&\" THEN\n";
  text += "INPUT# 3,TAVO_CI\nENDIF\nENDIF\nENDIF\n";
  return text;
}

}  // namespace

void AddCommonVariable(const Pass1Value& variable, bool array) {
  if (array) {
    Extend().commonArrays.push_back(ExtendedArrayName(variable.text));
    return;
  }
  Extend().commonVariables.push_back(variable.text);
}

bool WriteChain(const Pass1Value& program) {
  if (!IsStringType(program.type)) return false;
  WriteFormat("TAVO_CN$ = %s\n", program.text);
  ReleaseResult(program.text, program.type);
  if (!Extend().commonVariables.empty() || !Extend().commonArrays.empty()) {
    // A file of the program's own under number 3 is closed first, so that
    // the variables cannot land in it (the chained program cannot go on
    // with this program's files anyway).
    WriteText("CLOSE 3\n");
    WriteFormat("OPEN \"O\",3,%s\n", kCommonFile);
    for (const std::string& name : Extend().commonVariables) {
      WriteFormat("PRINT# 3,\"%s\"\n", name.c_str());
      WriteFormat("PRINT# 3,%s\n", name.c_str());
    }
    if (!Extend().commonArrays.empty()) {
      if (!Extend().chainWritten) EnterName(kCommonArraysLabel);
      Extend().chainWritten = true;
      WriteFormat("GOSUB %s\n", kCommonArraysLabel);
    }
    WriteText("CLOSE 3\n");
  }
  CallHelper(Helper::Chain);
  return true;
}

// Each name read picks the holder of its type (its last character), so
// that a name this program does not declare is read past as well.
std::string CommonReaderText() {
  const std::vector<std::string>& arrays = Extend().commonArrays;
  if (Extend().commonVariables.empty() && arrays.empty()) return "";
  std::string text = std::string("OPEN \"R\",3,") + kCommonFile + "\n";
  text += "IF ERROR = 0 THEN\n";
  text += "TAVO_CM = 0\n";
  text += "WHILE TAVO_CM = 0\n";
  text += "INPUT# 3,TAVO_CV$\n";
  text += "IF ERROR <> 0 THEN\nTAVO_CM = 1\nELSE\n";
  // An array: "NAME()", its last element's number, its elements; each
  // element read that this program's array of the name holds is kept.
  text += "TAVO_CA$ = RIGHT$(TAVO_CV$,2)\n";
  text += "IF TAVO_CA$ = \"()\" THEN\n";
  text += "TAVO_CK = LEN(TAVO_CV$)\nTAVO_CK = TAVO_CK - 2\nTAVO_CT$ = MID$(TAVO_CV$,TAVO_CK,1)\n";
  text += "INPUT# 3,TAVO_CC\nTAVO_CK = 0\nWHILE TAVO_CK <= TAVO_CC\n";
  text += ReadHolderLines();
  for (const std::string& name : arrays) {
    const long long last = LastElementOf(name);
    if (last < 0) continue;
    text += "IF TAVO_CV$ = \"" + name + "()\" THEN\nIF TAVO_CK <= " + std::to_string(last) + " THEN\n" + name +
            "(TAVO_CK) = " + HolderFor(name) + "\nENDIF\nENDIF\n";
  }
  text += "TAVO_CK = TAVO_CK + 1\nWEND\nELSE\n";
  text += "TAVO_CT$ = RIGHT$(TAVO_CV$,1)\n";
  text += ReadHolderLines();
  for (const std::string& name : Extend().commonVariables)
    text += "IF TAVO_CV$ = \"" + name + "\" THEN\n" + name + " = " + HolderFor(name) + "\nENDIF\n";
  text += "ENDIF\nENDIF\nWEND\nCLOSE 3\n";
  text += std::string("OPEN \"O\",3,") + kCommonFile + "\nCLOSE 3\n";
  text += "ENDIF\n";
  return text;
}

// The COMMON arrays into TAVO.CMN (open as file 3), each element of the
// array as this program holds it.
std::string CommonArraysRoutineText() {
  const std::vector<std::string>& arrays = Extend().commonArrays;
  if (arrays.empty() || !Extend().chainWritten) return "";
  std::string text = std::string(kCommonArraysLabel) + "\n";
  for (const std::string& name : arrays) {
    const long long last = LastElementOf(name);
    if (last < 0) continue;
    text += "PRINT# 3,\"" + name + "()\"\n";
    text += "TAVO_CC = " + std::to_string(last) + "\n";
    text += "PRINT# 3,TAVO_CC\nTAVO_CK = 0\nWHILE TAVO_CK <= TAVO_CC\n";
    text += "PRINT# 3," + name + "(TAVO_CK)\n";
    text += "TAVO_CK = TAVO_CK + 1\nWEND\n";
  }
  return text + "RETURN\n";
}

}  // namespace pass1
