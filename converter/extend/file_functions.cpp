// INPUT$ from the keyboard and from a file, FRE, and the mode a file is
// opened with (an input or append file as "R").
#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

namespace {

// FRE(x): the bytes GW-BASIC has free for a program of middling size.
constexpr const char* kFreeBytes = "60000.0";

}  // namespace

void InputCharacters(Pass1Value& result, const char* count, const char* file) {
  WriteFormat("TAVO_K = %s\n", count);
  if (file != nullptr) WriteFormat("TAVO_J = %s\n", file);
  CallHelper(file == nullptr ? Helper::Keys : Helper::FileChars);
  const char* s = AllocateStringTemporary();
  // An operation, not a copy, as for the numeric helpers.
  WriteFormat("%s = TAVO_I$ + \"\"\n", s);
  MakeResult(result, s, ValueType::String);
}

void FreeMemory(Pass1Value& result) {
  const char* t = AllocateNumericTemporary();
  WriteFormat("%s = %s\n", t, kFreeBytes);
  MakeResult(result, t, ValueType::Numeric);
}

// An input file is opened "R", so that EOF, LOF and LOC can read its
// position; an append one too, so that its closing Ctrl-Z can be found.
char ExtendedOpenMode(char mode) {
  const bool reading = mode == 'I' || mode == 'i' || mode == 'A' || mode == 'a';
  return Extend().on && reading ? 'R' : mode;
}

}  // namespace pass1
