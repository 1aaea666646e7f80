#include "converter/pass1/extended.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "converter/pass1/expressions.h"
#include "converter/pass1/output.h"
#include "converter/pass1/symbol_list.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

namespace {

bool g_extended = false;
std::string g_dataLines;

// The helpers, their labels and their code (after the label line). They
// use only "TAVO_" variables; TAVO_K, TAVO_J and TAVO_M are integers.
struct HelperCode {
  Helper helper;
  const char* label;
  const char* code;
};

constexpr HelperCode kHelpers[] = {
    // STR$ gives a decimal as 19 characters with five decimal places; the
    // blanks, the zeros after the last digit, a point left alone and a 0
    // before the point go, and a blank stands for the sign of a positive
    // number and behind the digits.
    {Helper::NumberText, "TAVO_NUMBER:",
     "TAVO_S$ = STR$(TAVO_N@)\n"
     "TAVO_S$ = LTRIM$(TAVO_S$)\n"
     "TAVO_C$ = RIGHT$(TAVO_S$,1)\n"
     "WHILE TAVO_C$ = \"0\"\n"
     "TAVO_K = LEN(TAVO_S$)\n"
     "TAVO_K = TAVO_K - 1\n"
     "TAVO_S$ = LEFT$(TAVO_S$,TAVO_K)\n"
     "TAVO_C$ = RIGHT$(TAVO_S$,1)\n"
     "WEND\n"
     "IF TAVO_C$ = \".\" THEN\n"
     "TAVO_K = LEN(TAVO_S$)\n"
     "TAVO_K = TAVO_K - 1\n"
     "TAVO_S$ = LEFT$(TAVO_S$,TAVO_K)\n"
     "ENDIF\n"
     "TAVO_G$ = \" \"\n"
     "TAVO_C$ = LEFT$(TAVO_S$,1)\n"
     "IF TAVO_C$ = \"-\" THEN\n"
     "TAVO_G$ = \"-\"\n"
     "TAVO_K = LEN(TAVO_S$)\n"
     "TAVO_K = TAVO_K - 1\n"
     "TAVO_S$ = RIGHT$(TAVO_S$,TAVO_K)\n"
     "ENDIF\n"
     "TAVO_C$ = LEFT$(TAVO_S$,2)\n"
     "IF TAVO_C$ = \"0.\" THEN\n"
     "TAVO_K = LEN(TAVO_S$)\n"
     "TAVO_K = TAVO_K - 1\n"
     "TAVO_S$ = RIGHT$(TAVO_S$,TAVO_K)\n"
     "ENDIF\n"
     "TAVO_S$ = TAVO_G$ + TAVO_S$\n"
     "TAVO_S$ = TAVO_S$ + \" \"\n"},
    // The digits before the point of the decimal's text, read back: exact
    // for every decimal, also beyond the integer range.
    {Helper::Fix, "TAVO_FIX:",
     "TAVO_F$ = STR$(TAVO_X@)\n"
     "TAVO_F$ = LTRIM$(TAVO_F$)\n"
     "TAVO_K = INSTR(TAVO_F$,\".\")\n"
     "TAVO_K = TAVO_K - 1\n"
     "TAVO_F$ = LEFT$(TAVO_F$,TAVO_K)\n"
     "TAVO_Y@ = VAL(TAVO_F$)\n"},
    {Helper::Int, "TAVO_INT:",
     "GOSUB TAVO_FIX:\n"
     "IF TAVO_Y@ > TAVO_X@ THEN\n"
     "TAVO_Y@ = TAVO_Y@ - 1\n"
     "ENDIF\n"},
    {Helper::Sign, "TAVO_SGN:",
     "TAVO_Y@ = 0\n"
     "IF TAVO_X@ > 0 THEN\n"
     "TAVO_Y@ = 1\n"
     "ENDIF\n"
     "IF TAVO_X@ < 0 THEN\n"
     "TAVO_Y@ = -1\n"
     "ENDIF\n"},
    // Newton's iteration from above: y = (x / y + y) / 2 while it falls.
    {Helper::Root, "TAVO_SQR:",
     "TAVO_Y@ = 0\n"
     "IF TAVO_X@ > 0 THEN\n"
     "TAVO_Y@ = TAVO_X@\n"
     "IF TAVO_Y@ < 1 THEN\n"
     "TAVO_Y@ = 1\n"
     "ENDIF\n"
     "TAVO_Z@ = TAVO_X@ / TAVO_Y@\n"
     "TAVO_Z@ = TAVO_Z@ + TAVO_Y@\n"
     "TAVO_Z@ = TAVO_Z@ / 2\n"
     "WHILE TAVO_Z@ < TAVO_Y@\n"
     "TAVO_Y@ = TAVO_Z@\n"
     "TAVO_Z@ = TAVO_X@ / TAVO_Y@\n"
     "TAVO_Z@ = TAVO_Z@ + TAVO_Y@\n"
     "TAVO_Z@ = TAVO_Z@ / 2\n"
     "WEND\n"
     "ENDIF\n"},
    // x ^ e for the integer part of e: repeated multiplication, and the
    // reciprocal for a negative exponent.
    {Helper::Power, "TAVO_POWER:",
     "TAVO_Y@ = 1\n"
     "TAVO_K = TAVO_E@\n"
     "TAVO_J = TAVO_K\n"
     "IF TAVO_K < 0 THEN\n"
     "TAVO_J = - TAVO_K\n"
     "ENDIF\n"
     "WHILE TAVO_J > 0\n"
     "TAVO_Y@ = TAVO_Y@ * TAVO_X@\n"
     "TAVO_J = TAVO_J - 1\n"
     "WEND\n"
     "IF TAVO_K < 0 THEN\n"
     "TAVO_Y@ = 1 / TAVO_Y@\n"
     "ENDIF\n"},
    // Zones of 14 columns; from the last zone on (column 70, counted from
    // 0) the next item goes to the next line.
    {Helper::Zone, "TAVO_ZONE:",
     "TAVO_K = POS(0)\n"
     "TAVO_J = TAVO_K MOD 14\n"
     "TAVO_J = 14 - TAVO_J\n"
     "TAVO_K = TAVO_K + TAVO_J\n"
     "IF TAVO_K >= 70 THEN\n"
     "PRINT\n"
     "ELSE\n"
     "TAVO_S$ = SPACE$(TAVO_J)\n"
     "PRINT TAVO_S$;\n"
     "ENDIF\n"},
    // TAB(n): to column n (1 to 80); a column already passed goes to that
    // column of the next line.
    {Helper::Tab, "TAVO_TAB:",
     "IF TAVO_K < 1 THEN\n"
     "TAVO_K = 1\n"
     "ENDIF\n"
     "IF TAVO_K > 80 THEN\n"
     "TAVO_K = 80\n"
     "ENDIF\n"
     "TAVO_K = TAVO_K - 1\n"
     "TAVO_J = POS(0)\n"
     "IF TAVO_J > TAVO_K THEN\n"
     "PRINT\n"
     "TAVO_J = 0\n"
     "ENDIF\n"
     "TAVO_J = TAVO_K - TAVO_J\n"
     "TAVO_S$ = SPACE$(TAVO_J)\n"
     "PRINT TAVO_S$;\n"},
    // The text before the first comma of TAVO_L$, without its blanks, into
    // TAVO_F$ and the rest back into TAVO_L$; TAVO_M = 1 when there is none.
    {Helper::Field, "TAVO_FIELD:",
     "TAVO_M = 0\n"
     "TAVO_F$ = \"\"\n"
     "TAVO_K = INSTR(TAVO_L$,\",\")\n"
     "IF TAVO_K = 0 THEN\n"
     "TAVO_M = 1\n"
     "ELSE\n"
     "TAVO_J = TAVO_K - 1\n"
     "TAVO_F$ = LEFT$(TAVO_L$,TAVO_J)\n"
     "TAVO_J = LEN(TAVO_L$)\n"
     "TAVO_J = TAVO_J - TAVO_K\n"
     "TAVO_L$ = RIGHT$(TAVO_L$,TAVO_J)\n"
     "ENDIF\n"
     "TAVO_F$ = LTRIM$(TAVO_F$)\n"
     "TAVO_F$ = RTRIM$(TAVO_F$)\n"},
};

constexpr size_t kHelperCount = sizeof kHelpers / sizeof kHelpers[0];
bool g_helperUsed[kHelperCount] = {};

const HelperCode& CodeOf(Helper helper) {
  for (const HelperCode& code : kHelpers)
    if (code.helper == helper) return code;
  return kHelpers[0];
}

size_t IndexOf(Helper helper) { return static_cast<size_t>(&CodeOf(helper) - kHelpers); }

// A defined function: its result variable, its parameters (mapped names)
// and the code of its subroutine.
struct DefinedFunction {
  std::string name;    // mapped name, as FNA@
  std::string base;    // the name without its type character, as FNA
  std::vector<std::string> parameters;
  std::string code;    // the body's lines, its label and RETURN
};

std::vector<DefinedFunction> g_functions;
DefinedFunction* g_defining = nullptr;  // the DEF FN being parsed

// A prompt constant with its quotes that "? " may still join: a TAVO
// string holds 80 characters.
constexpr size_t kLongestPromptConstant = 82;

// INPUT being collected.
struct InputVariable {
  std::string name;
  bool isString;
};
std::string g_prompt;
bool g_promptQuestionMark = true;
std::vector<InputVariable> g_inputVariables;

std::string WithoutTypeCharacter(std::string_view name) {
  std::string base(name);
  while (!base.empty() && (base.back() == '@' || base.back() == '$' || base.back() == '&')) base.pop_back();
  return base;
}

char TypeCharacterOf(std::string_view name) {
  char last = name.empty() ? ' ' : name.back();
  return last == '@' || last == '$' || last == '&' ? last : ' ';
}

}  // namespace

void SetExtendedTranslation(bool on) { g_extended = on; }

bool ExtendedTranslation() { return g_extended; }

void ClearExtendedState() {
  g_dataLines.clear();
  for (bool& used : g_helperUsed) used = false;
  g_functions.clear();
  g_defining = nullptr;
  g_inputVariables.clear();
  g_prompt.clear();
}

void CollectDataLine(std::string_view line) { g_dataLines.append(line); }

std::string PrologueText(const std::string& dimLines) { return dimLines + g_dataLines; }

std::string EpilogueText() {
  bool any = !g_functions.empty();
  for (bool used : g_helperUsed) any = any || used;
  if (!any) return "";
  // The program ends before the subroutines, as it ended at its last line.
  std::string text = "END\n";
  for (const DefinedFunction& function : g_functions) text += function.code;
  for (size_t i = 0; i < kHelperCount; ++i) {
    if (!g_helperUsed[i]) continue;
    text += kHelpers[i].label;
    text += "\n";
    text += kHelpers[i].code;
    text += "RETURN\n";
  }
  return text;
}

namespace {

void MarkHelperUsed(Helper helper) {
  const HelperCode& code = CodeOf(helper);
  if (!g_helperUsed[IndexOf(helper)]) EnterName(code.label);
  g_helperUsed[IndexOf(helper)] = true;
}

}  // namespace

void CallHelper(Helper helper) {
  // INT calls FIX.
  if (helper == Helper::Int) MarkHelperUsed(Helper::Fix);
  MarkHelperUsed(helper);
  WriteFormat("GOSUB %s\n", CodeOf(helper).label);
}

void ApplyHelperFunction(Helper helper, const char* x) {
  WriteFormat("TAVO_X@ = %s\n", x);
  CallHelper(helper);
  // An operation, not a copy: pass 2 must not put TAVO_Y@ in the place of
  // x, since a later call changes TAVO_Y@.
  WriteFormat("%s = TAVO_Y@ + 0\n", x);
}

void NegateInPlace(const char* x) { WriteFormat("%s = - %s\n", x, x); }

void PowerInPlace(const char* x, const char* exponent, const char* constant) {
  int times = 0;
  for (const char* small : {"2", "3", "4"})
    if (std::strcmp(constant, small) == 0) times = small[0] - '0';
  if (times > 0) {
    // x is read only from TAVO_X@: pass 2 puts a copied value in the place
    // of a temporary's first reading only.
    WriteFormat("TAVO_X@ = %s\n", x);
    WriteFormat("%s = TAVO_X@ * TAVO_X@\n", x);
    for (int i = 2; i < times; ++i) WriteFormat("%s = %s * TAVO_X@\n", x, x);
    return;
  }
  WriteFormat("TAVO_E@ = %s\n", exponent);
  ApplyHelperFunction(Helper::Power, x);
}

namespace {

std::vector<std::string> g_jumpTargets;
bool g_onJumpTranslated = false;
// ON ... GOSUB nests one block IF per label; TAVO nests 25.
constexpr size_t kMostOnTargets = 20;

}  // namespace

void CollectJumpTarget(const std::string& label) { g_jumpTargets.push_back(label); }

void WriteOnJump(const Pass1Value& selector, const char* jump) {
  ReleaseResult(selector.text, selector.type);
  bool gosub = std::strcmp(jump, "GOSUB") == 0;
  if (!g_extended || selector.type != ValueType::Numeric || (gosub && g_jumpTargets.size() > kMostOnTargets)) {
    g_jumpTargets.clear();
    return;
  }
  WriteFormat("TAVO_X@ = %s\n", selector.text);
  WriteText("TAVO_X@ = TAVO_X@ + 0.5\n");
  WriteText("TAVO_K = TAVO_X@\n");
  // GOTO: one test per label. GOSUB: each test in the ELSE part of the one
  // before, so that nothing is tested again after the subroutine returns.
  for (size_t i = 0; i < g_jumpTargets.size(); ++i) {
    if (gosub && i > 0) WriteText("ELSE\n");
    WriteFormat("IF TAVO_K = %zu THEN\n", i + 1);
    WriteFormat("%s %s\n", jump, g_jumpTargets[i].c_str());
    if (!gosub) WriteText("ENDIF\n");
  }
  if (gosub)
    for (size_t i = 0; i < g_jumpTargets.size(); ++i) WriteText("ENDIF\n");
  g_jumpTargets.clear();
  g_onJumpTranslated = true;
}

bool TakeTranslatedOnJump() {
  bool translated = g_onJumpTranslated;
  g_onJumpTranslated = false;
  g_jumpTargets.clear();
  return translated;
}

bool MakeZoneMark(Pass1Value& result) {
  if (!g_extended) return false;
  MakeResult(result, "", ValueType::String);
  result.keyword = kZoneMarker;
  return true;
}

std::string FixedPointConstant(const std::string& text) {
  if (text.empty() || text[0] == '&' || text[0] == '"') return text;
  std::string number = text;
  bool exponent = false, point = false;
  for (char& c : number) {
    if (c == 'D' || c == 'd' || c == 'e') c = 'E';
    if (c == 'E') exponent = true;
    if (c == '.') point = true;
  }
  size_t decimals = point ? number.size() - number.find('.') - 1 : 0;
  double value = std::strtod(number.c_str(), nullptr);
  bool large = !point && !exponent && (value > 32767 || value < -32767);
  if (!exponent && !large && decimals <= 5) return text;
  // Beyond TAVO's largest decimal the text stays (and tavoc says so).
  if (value >= 1e12 || value <= -1e12) return text;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.5f", value);
  std::string fixed = buffer;
  while (fixed.back() == '0') fixed.pop_back();
  if (fixed == "-0.") fixed = "0.";
  return fixed;
}

std::string ExtendedArrayName(std::string_view mappedName) {
  char type = TypeCharacterOf(mappedName);
  std::string name = WithoutTypeCharacter(mappedName) + "_";
  if (type != ' ') name += type;
  return name;
}

void PrintExtendedItem(PrintKind kind, const Pass1Value& item, bool afterComma, char fileCharacter) {
  if (afterComma) PrintZoneComma(kind, fileCharacter);
  if (item.keyword == kZoneMarker) {
    PrintZoneComma(kind, fileCharacter);
    return;
  }
  const char* statement = kind == PrintKind::Printer ? "LPRINT" : "PRINT";
  std::string prefix = kind == PrintKind::File ? std::string("PRINT# ") + fileCharacter + "," : "";
  if (item.keyword == kTabMarker || item.keyword == kSpaceMarker) {
    if (kind == PrintKind::Screen && item.keyword == kTabMarker) {
      WriteFormat("TAVO_K = %s\n", item.text);
      CallHelper(Helper::Tab);
      return;
    }
    // SPC(n), and TAB(n) where no column can be read: blanks.
    WriteFormat("TAVO_K = %s\n", item.text);
    WriteText("TAVO_S$ = SPACE$(TAVO_K)\n");
    if (kind == PrintKind::File)
      WriteFormat("%sTAVO_S$;\n", prefix.c_str());
    else
      WriteFormat("%s TAVO_S$;\n", statement);
    return;
  }
  const char* text = item.text;
  if (item.keyword == kTruthMarker) NegateInPlace(item.text);
  if (!IsStringType(item.type) || item.keyword == kTruthMarker) {
    WriteFormat("TAVO_N@ = %s\n", item.text);
    CallHelper(Helper::NumberText);
    text = "TAVO_S$";
  }
  if (kind == PrintKind::File)
    WriteFormat("%s%s;\n", prefix.c_str(), text);
  else
    WriteFormat("%s %s;\n", statement, text);
}

void PrintZoneComma(PrintKind kind, char fileCharacter) {
  if (kind == PrintKind::Screen) {
    CallHelper(Helper::Zone);
    return;
  }
  // A printer or a file has no cursor to read: a zone's worth of blanks.
  WriteText("TAVO_S$ = SPACE$(14)\n");
  if (kind == PrintKind::File)
    WriteFormat("PRINT# %c,TAVO_S$;\n", fileCharacter);
  else
    WriteText("LPRINT TAVO_S$;\n");
}

void BeginExtendedInput() {
  g_prompt.clear();
  g_promptQuestionMark = true;
  g_inputVariables.clear();
}

void SetExtendedPrompt(const Pass1Value& prompt) { g_prompt = prompt.text; }

void SetPromptQuestionMark(bool questionMark) { g_promptQuestionMark = questionMark; }

void AddExtendedInputVariable(const Pass1Value& variable) {
  g_inputVariables.push_back({variable.text, IsStringType(variable.type)});
}

void ReplaceLastInputVariable(const Pass1Value& variable) {
  if (!g_inputVariables.empty()) g_inputVariables.pop_back();
  AddExtendedInputVariable(variable);
}

// The typed line gets a comma at its end, so that every field ends in one;
// what is left after the last variable's field must then be empty. A line
// typed empty gives every variable 0 or the empty string.
void EndExtendedInput() {
  std::string prompt = g_prompt.empty() ? "\"\"" : g_prompt;
  std::string mark;
  if (g_promptQuestionMark && prompt.size() + 2 <= kLongestPromptConstant) {
    prompt.pop_back();
    prompt += "? \"";
  } else if (g_promptQuestionMark) {
    mark = "PRINT \"? \";\n";
  }
  WriteText("TAVO_R = 1\n");
  WriteText("WHILE TAVO_R = 1\n");
  WriteText("TAVO_R = 0\n");
  WriteFormat("PRINT %s;\n", prompt.c_str());
  WriteText(mark);
  WriteText("INPUT TAVO_L$;\n");
  WriteText("PRINT\n");
  WriteText("TAVO_W = 0\n");
  WriteText("IF TAVO_L$ = \"\" THEN\n");
  WriteText("TAVO_W = 1\n");
  WriteText("ENDIF\n");
  WriteText("TAVO_L$ = TAVO_L$ + \",\"\n");
  for (const InputVariable& variable : g_inputVariables) {
    CallHelper(Helper::Field);
    WriteText("IF TAVO_M = 1 THEN\n");
    WriteText("TAVO_R = 1\n");
    WriteText("ENDIF\n");
    if (variable.isString) {
      WriteFormat("%s = TAVO_F$\n", variable.name.c_str());
      continue;
    }
    WriteText("IF TAVO_F$ = \"\" THEN\n");
    WriteText("TAVO_F$ = \"0\"\n");
    WriteText("ENDIF\n");
    WriteText("TAVO_X@ = VAL(TAVO_F$)\n");
    WriteText("IF ERROR <> 0 THEN\n");
    WriteText("TAVO_R = 1\n");
    WriteText("ENDIF\n");
    WriteFormat("%s = TAVO_X@\n", variable.name.c_str());
  }
  WriteText("IF TAVO_L$ <> \"\" THEN\n");
  WriteText("TAVO_R = 1\n");
  WriteText("ENDIF\n");
  WriteText("IF TAVO_W = 1 THEN\n");
  WriteText("TAVO_R = 0\n");
  WriteText("ENDIF\n");
  WriteText("IF TAVO_R = 1 THEN\n");
  WriteText("PRINT \"?Redo from start\"\n");
  WriteText("ENDIF\n");
  WriteText("WEND\n");
  g_inputVariables.clear();
}

bool BeginFunctionDefinition(const Pass1Value& name) {
  std::string mapped = name.text;
  std::string upper = mapped;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (upper.compare(0, 2, "FN") != 0) return false;
  g_functions.push_back({mapped, WithoutTypeCharacter(mapped), {}, ""});
  g_defining = &g_functions.back();
  return true;
}

void AddFunctionParameter(const Pass1Value& parameter) {
  if (g_defining != nullptr) g_defining->parameters.push_back(parameter.text);
}

void StartFunctionBody() { BeginHeldOutput(); }

void AbandonExtendedStatement() {
  if (g_defining != nullptr) g_functions.pop_back();
  g_defining = nullptr;
  g_inputVariables.clear();
}

std::string FunctionVariableName(const char* name) {
  if (g_defining == nullptr) return name;
  for (const std::string& parameter : g_defining->parameters)
    if (parameter == name) return "TAVO_" + g_defining->base + "_" + parameter;
  return name;
}

bool EndFunctionDefinition(const Pass1Value& body) {
  DefinedFunction* function = g_defining;
  g_defining = nullptr;
  std::string lines = TakeHeldOutput();
  if (function == nullptr) return false;
  bool fits = IsStringType(body.type) == (TypeCharacterOf(function->name) == '$');
  ReleaseResult(body.text, body.type);
  if (!fits) {
    g_functions.pop_back();
    return false;
  }
  std::string label = "TAVO_" + function->base + ":";
  function->code = label + "\n" + lines + "TAVO_" + function->name + " = " + body.text + "\nRETURN\n";
  return true;
}

bool CallDefinedFunction(Pass1Value& result, const Pass1Value& name, const Pass1Value* arguments) {
  DefinedFunction* function = nullptr;
  for (DefinedFunction& candidate : g_functions)
    if (candidate.name == name.text && &candidate != g_defining) function = &candidate;
  if (function == nullptr) return false;
  int count = arguments == nullptr ? 0 : arguments->count;
  if (count != static_cast<int>(function->parameters.size()) || count > kMaxArguments) return false;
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
