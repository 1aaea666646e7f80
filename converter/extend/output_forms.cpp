// Number and list forms of output: HEX$ and OCT$, WRITE and WRITE#; the
// seed of RND's generator.
#include <string>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

namespace {

// One piece of a WRITE line, on the screen or in the file.
void WritePiece(const char* text) {
  if (Extend().writeFile == 0)
    WriteFormat("PRINT %s;\n", text);
  else
    WriteFormat("PRINT# %c,%s NONULL\n", Extend().writeFile, text);
}

}  // namespace

namespace {

// The kinds of seed TAVO_RSEED takes (TAVO_RK).
enum SeedKind { kIntegerSeed = 0, kSingleSeed = 1, kDoubleSeed = 2 };

// True when `lines` are the one line "seed = x" with x an integer constant
// of GW-BASIC's integer range (written without a sign) or an integer
// variable (a TAVO name without a type character).
bool CopiesAnInteger(const char* seed, const std::string& lines) {
  const std::string head = std::string(seed) + " = ";
  if (lines.rfind(head, 0) != 0 || lines.empty() || lines.back() != '\n') return false;
  const std::string x = lines.substr(head.size(), lines.size() - head.size() - 1);
  if (x.empty() || x.find_first_of(" \n") != std::string::npos) return false;
  if (x.find_first_not_of("0123456789") == std::string::npos) return x.size() <= 5 && std::stol(x) <= 32767;
  const char first = x.front();
  if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) || x.rfind("TAVO", 0) == 0) return false;
  return x.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
}

}  // namespace

void SeedRandomNumbers(const Pass1Value& seed, const std::string& lines) {
  const SeedKind kind = seed.isDouble ? kDoubleSeed : CopiesAnInteger(seed.text, lines) ? kIntegerSeed : kSingleSeed;
  WriteFormat("TAVO_X@ = %s\n", seed.text);
  WriteFormat("TAVO_RK = %d\n", kind);
  CallHelper(Helper::RandomSeed);
}

// The answer is taken as GW-BASIC takes it: asked again until it is a
// number (nothing typed is 0), rounded to an integer (a half away from 0),
// "Overflow" beyond the prompt's range.
void AskRandomSeed() {
  WriteText("TAVO_RC = 1\n");
  WriteText("WHILE TAVO_RC = 1\n");
  WriteText("PRINT \"Random number seed (-32768 to 32767)? \";\n");
  WriteText("INPUT TAVO_RN$;\n");
  WriteText("PRINT\n");
  WriteText("TAVO_RN$ = LTRIM$(TAVO_RN$)\n");
  WriteText("TAVO_RN$ = RTRIM$(TAVO_RN$)\n");
  WriteText("IF TAVO_RN$ = \"\" THEN\nTAVO_RN$ = \"0\"\nENDIF\n");
  WriteText("TAVO_RC = 0\n");
  WriteText("TAVO_X@ = VAL(TAVO_RN$)\n");
  WriteText("IF ERROR <> 0 THEN\nTAVO_RC = 1\nENDIF\n");
  WriteText("WEND\n");
  WriteText("IF TAVO_X@ < 0 THEN\nTAVO_X@ = TAVO_X@ - 0.5\nELSE\nTAVO_X@ = TAVO_X@ + 0.5\nENDIF\n");
  CallHelper(Helper::Fix);
  WriteText("TAVO_X@ = TAVO_Y@\n");
  WriteText("IF TAVO_X@ < -32768.0 THEN\n");
  WriteRunError("Overflow");
  WriteText("ENDIF\n");
  WriteText("IF TAVO_X@ > 32767 THEN\n");
  WriteRunError("Overflow");
  WriteText("ENDIF\n");
  WriteText("TAVO_RK = 0\n");
  CallHelper(Helper::RandomSeed);
}

void RadixText(Pass1Value& result, const char* x, int base) {
  WriteFormat("TAVO_X@ = %s\n", x);
  WriteFormat("TAVO_K = %d\n", base);
  CallHelper(Helper::Radix);
  ReleaseNumericTemporary(x);
  const char* s = AllocateStringTemporary();
  // An operation, not a copy, as for the numeric helpers.
  WriteFormat("%s = TAVO_H$ + \"\"\n", s);
  MakeResult(result, s, ValueType::String);
}

void BeginWriteList(char fileCharacter) {
  Extend().writeFile = fileCharacter;
  Extend().writeItems = false;
}

// A string between quotes (CHR$(34): a TAVO string holds no quote), a
// number as PRINT gives it without its blanks.
bool WriteListItem(const Pass1Value& item) {
  if (Extend().writeItems) {
    WriteText("TAVO_S$ = \",\"\n");
    WritePiece("TAVO_S$");
  }
  Extend().writeItems = true;
  if (IsStringType(item.type)) {
    WriteText("TAVO_S$ = CHR$(34)\n");
    WritePiece("TAVO_S$");
    WritePiece(item.text);
    WritePiece("TAVO_S$");
    ReleaseResult(item.text, item.type);
    return true;
  }
  if (item.keyword == kTruthMarker) NegateInPlace(item.text);
  WriteFormat("TAVO_N@ = %s\n", item.text);
  ReleaseResult(item.text, item.type);
  CallHelper(Helper::NumberText);
  WriteText("TAVO_S$ = LTRIM$(TAVO_S$)\n");
  WriteText("TAVO_S$ = RTRIM$(TAVO_S$)\n");
  WritePiece("TAVO_S$");
  return true;
}

void EndWriteList() {
  if (Extend().writeFile == 0)
    WriteText("PRINT\n");
  else
    EndFileLine(Extend().writeFile);
}

}  // namespace pass1
