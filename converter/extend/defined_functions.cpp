// DEF FN name[(parameters)] = expression: a subroutine after the program,
// called where the function is used. Parameters are variables of the
// function's own (TAVO_FNA_X for X of FNA); the temporaries the caller
// holds are saved across the call.
#include <string>
#include <vector>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"
#include "converter/pass1/symbol_list.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

// Accepts a name only if it starts with FN in either letter case, but stores it as spelled. On
// success the new entry stays the one being defined until EndFunctionDefinition or
// AbandonExtendedStatement clears it.
bool BeginFunctionDefinition(const Pass1Value& name) {
  std::string mapped = name.text;
  std::string upper = mapped;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (upper.compare(0, 2, "FN") != 0) return false;
  Extend().functions.push_back({mapped, WithoutTypeCharacter(mapped), {}, ""});
  Extend().defining = &Extend().functions.back();
  return true;
}

void AddFunctionParameter(const Pass1Value& parameter) {
  if (Extend().defining != nullptr) Extend().defining->parameters.push_back(parameter.text);
}

// Lines written while the body expression is translated are held back from here, so that
// EndFunctionDefinition can move them into the subroutine.
void StartFunctionBody() { BeginHeldOutput(); }

void AbandonExtendedStatement() {
  // The unfinished function is dropped before the pointer is cleared, since the pointer is what
  // tells that there is one; no later call can then find it.
  if (Extend().defining != nullptr) Extend().functions.pop_back();
  Extend().defining = nullptr;
  Extend().inputVariables.clear();
  Extend().printUsing = PrintUsingState();
  Extend().stepPoint = false;
  Extend().errors.openIfs.clear();  // the line's IFs end with it
}

// While FNA is defined, its parameter X becomes TAVO_FNA_X; a name that is no parameter comes back
// unchanged and so means the program's own variable.
std::string FunctionVariableName(const char* name) {
  if (Extend().defining == nullptr) return name;
  for (const std::string& parameter : Extend().defining->parameters)
    if (parameter == name) return "TAVO_" + Extend().defining->base + "_" + parameter;
  return name;
}

bool EndFunctionDefinition(const Pass1Value& body) {
  DefinedFunction* function = Extend().defining;
  Extend().defining = nullptr;
  // Taken before the null check, so that holding ends on the failure path too.
  std::string lines = TakeHeldOutput();
  if (function == nullptr) return false;
  bool fits = IsStringType(body.type) == (TypeCharacterOf(function->name) == '$');
  ReleaseResult(body.text, body.type);
  if (!fits) {
    Extend().functions.pop_back();
    return false;
  }
  // The label drops the type character and the result variable keeps it: FNA$ is called at
  // TAVO_FNA: and leaves its value in TAVO_FNA$.
  std::string label = "TAVO_" + function->base + ":";
  function->code = label + "\n" + lines + "TAVO_" + function->name + " = " + body.text + "\nRETURN\n";
  return true;
}

bool CallDefinedFunction(Pass1Value& result, const Pass1Value& name, const Pass1Value* arguments) {
  DefinedFunction* function = nullptr;
  // The function being defined is skipped, so a body cannot call itself; of several definitions
  // with one name the last wins.
  for (DefinedFunction& candidate : Extend().functions)
    if (candidate.name == name.text && &candidate != Extend().defining) function = &candidate;
  if (function == nullptr) return false;
  int count = arguments == nullptr ? 0 : arguments->count;
  if (count != static_cast<int>(function->parameters.size()) || count > kMaxArguments) return false;
  // Each argument is released once copied to its parameter, so the scan below does not save it
  // needlessly.
  for (int i = 0; i < count; ++i) {
    const ArgumentSlot& argument = arguments->arguments[i];
    WriteFormat("TAVO_%s_%s = %s\n", function->base.c_str(), function->parameters[static_cast<size_t>(i)].c_str(),
                argument.name);
    ReleaseResult(argument);
  }
  // The temporaries the caller holds are kept across the call: the body
  // uses the same pool.
  std::vector<std::string> saved;
  for (int i = 0; i < kNumericTemporaries; ++i)
    if (NumericTemporaryInUse(i)) saved.push_back("TAVO" + std::to_string(i) + "@");
  for (int i = 0; i < kStringTemporaries; ++i)
    if (StringTemporaryInUse(i)) saved.push_back("TAVO" + std::to_string(i) + "$");
  // Skipping the four characters of "TAVO" turns TAVO3@ into TAVO_P3@.
  for (const std::string& temporary : saved)
    WriteFormat("TAVO_P%s = %s\n", temporary.c_str() + 4, temporary.c_str());
  std::string label = "TAVO_" + function->base + ":";
  EnterName(label);
  WriteFormat("GOSUB %s\n", label.c_str());
  for (const std::string& temporary : saved) {
    if (temporary.back() == '$')
      WriteFormat("%s = TAVO_P%s + \"\"\n", temporary.c_str(), temporary.c_str() + 4);
    else
      WriteFormat("%s = TAVO_P%s + 0\n", temporary.c_str(), temporary.c_str() + 4);
  }
  // The result gets its temporary only after the restore, which therefore cannot overwrite it. The
  // copy is needed because in FNA(1) + FNA(2) both calls leave their value in TAVO_FNA.
  bool isString = TypeCharacterOf(function->name) == '$';
  const char* temporary = isString ? AllocateStringTemporary() : AllocateNumericTemporary();
  if (isString)
    WriteFormat("%s = TAVO_%s + \"\"\n", temporary, function->name.c_str());
  else
    WriteFormat("%s = TAVO_%s + 0\n", temporary, function->name.c_str());
  MakeResult(result, temporary, isString ? ValueType::String : ValueType::Numeric);
  return true;
}

}  // namespace pass1
