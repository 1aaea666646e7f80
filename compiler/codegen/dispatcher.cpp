// The statement dispatcher: the code of the line's KeyToken selects the one
// generator that compiles the line.
#include <array>

#include "compiler/codegen/codegen.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/token_codes.h"
#include "compiler/statements/control_flow.h"
#include "compiler/statements/statements.h"
#include "compiler/statements/subprograms.h"

namespace tavoc {

namespace {

using Generator = void (*)(CompileState&);

constexpr Generator kGenerateWhile = GenerateWhile;
constexpr Generator kGenerateSub = GenerateSub;
constexpr Generator kGenerateCall = GenerateCall;

// A keyword without a generator is E013: no line may compile to nothing
// without a message.
void Run(CompileState& state, Generator generator) {
  if (generator == nullptr) {
    SyntaxError(state);
    return;
  }
  generator(state);
}

bool IsWhileLine(const CompileState& state) { return state.tokens.Text[1] == "WHILE"; }

// '=' is an assignment, the condition of a WHILE line, or the setting of
// the date or time.
void RouteEqual(CompileState& state) {
  uint8_t first = state.tokens.Code[1];
  if (first == kKeywordDate || first == kKeywordTime) {
    state.tokens.KeyToken = 1;
    (first == kKeywordDate ? GenerateDate : GenerateTime)(state);
    return;
  }
  if (IsWhileLine(state)) {
    state.tokens.KeyToken = 1;
    Run(state, kGenerateWhile);
    return;
  }
  GenerateAssignment(state);
}

// A comparison is the KeyToken only in a WHILE line.
void RouteComparison(CompileState& state) {
  if (!IsWhileLine(state)) {
    SyntaxError(state);
    return;
  }
  state.tokens.KeyToken = 1;
  Run(state, kGenerateWhile);
}

// SUB opens a subprogram; a CALL line that names a subroutine after SUB
// compiles as a CALL.
void RouteSub(CompileState& state) {
  if (state.tokens.KeyToken == 1) {
    Run(state, kGenerateSub);
    return;
  }
  state.tokens.KeyToken = 1;
  Run(state, kGenerateCall);
}

// Keywords that never select a generator of their own: FOR and IF lines are
// dispatched on TO and THEN, NAME lines on AS, DATA lines never get here,
// and ENVIRON, HEX$ and PUT are reserved words without a statement.
void NoStatement(CompileState& state) { SyntaxError(state); }

// DIM's work is done by the front end.
void NoCode(CompileState&) {}

// A comment line never gets here (the front end drops it, and a label
// followed by REM keeps only the label). A REM after a statement would make
// the whole line a comment without a word: E013.
void RouteRem(CompileState& state) {
  if (state.tokens.KeyToken != 1) SyntaxError(state);
}

struct Route {
  uint8_t keyword;
  Generator generator;
};

// Every keyword with a generator of this code generator or a routing rule.
// Keywords missing here select the statement of the same name, whose
// generator comes with its statement family; until then they are E013.
constexpr Route kRoutes[] = {
    {kKeywordMultiply, GenerateArithmetic},
    {kKeywordPlus, GenerateArithmetic},
    {kKeywordMinus, GenerateArithmetic},
    {kKeywordDivide, GenerateArithmetic},
    {kKeywordSemicolon, GenerateSemicolon},
    {kKeywordLess, RouteComparison},
    {kKeywordLessEqual, RouteComparison},
    {kKeywordNotEqual, RouteComparison},
    {kKeywordEqual, RouteEqual},
    {kKeywordGreater, RouteComparison},
    {kKeywordGreaterEqual, RouteComparison},
    {kKeywordAbs, GenerateAbs},
    {kKeywordCls, GenerateCls},
    {kKeywordColor, GenerateColor},
    {kKeywordCsrlin, GenerateCsrlin},
    {kKeywordData, NoStatement},
    {kKeywordDim, NoCode},
    {kKeywordEnviron, NoStatement},
    {kKeywordFor, NoStatement},
    {kKeywordHex, NoStatement},
    {kKeywordIf, NoStatement},
    {kKeywordLocate, GenerateLocate},
    {kKeywordLprint, GenerateLprint},
    {kKeywordName, NoStatement},
    {kKeywordPos, GeneratePos},
    {kKeywordPrint, GeneratePrint},
    {kKeywordPut, NoStatement},
    {kKeywordRem, RouteRem},
    {kKeywordSub, RouteSub},
    // Clock, random numbers, sound, video modes and DATA reading
    {kKeywordBeep, GenerateBeep},
    {kKeywordDate, GenerateDate},
    {kKeywordRandomize, GenerateRandomize},
    {kKeywordRead, GenerateRead},
    {kKeywordRestore, GenerateRestore},
    {kKeywordRnd, GenerateRnd},
    {kKeywordScreen, GenerateScreen},
    {kKeywordSound, GenerateSound},
    {kKeywordTime, GenerateTime},
    {kKeywordTimer, GenerateTimer},
    {kKeywordWidth, GenerateWidth},
    {kKeywordZmode, GenerateZmode},
    // Control flow
    {kKeywordElse, GenerateElse},
    {kKeywordEnd, GenerateEnd},
    {kKeywordEndif, GenerateEndif},
    {kKeywordGosub, GenerateGosub},
    {kKeywordGoto, GenerateGoto},
    {kKeywordNext, GenerateNext},
    {kKeywordReturn, GenerateReturn},
    {kKeywordThen, GenerateThen},
    {kKeywordTo, GenerateTo},
    {kKeywordWend, GenerateWend},
    {kKeywordWhile, GenerateWhile},
    // Keyboard input and files
    {kKeywordInkey, GenerateInkey},
    {kKeywordInput, GenerateInput},
    {kKeywordOpen, GenerateOpen},
    {kKeywordClose, GenerateClose},
    {kKeywordPrintFile, GeneratePrintFile},
    {kKeywordInputFile, GenerateInputFile},
    // Strings, number texts, the environment, memory and graphics points
    {kKeywordAsc, GenerateAsc},
    {kKeywordChr, GenerateChr},
    {kKeywordCommand, GenerateCommand},
    {kKeywordEnvironString, GenerateEnvironString},
    {kKeywordInstr, GenerateInstr},
    {kKeywordLcase, GenerateLcase},
    {kKeywordLeft, GenerateLeft},
    {kKeywordLen, GenerateLen},
    {kKeywordLtrim, GenerateLtrim},
    {kKeywordMid, GenerateMid},
    {kKeywordMod, GenerateMod},
    {kKeywordPeek, GeneratePeek},
    {kKeywordPoint, GeneratePoint},
    {kKeywordPoke, GeneratePoke},
    {kKeywordPreset, GeneratePreset},
    {kKeywordPset, GeneratePset},
    {kKeywordRight, GenerateRight},
    {kKeywordRtrim, GenerateRtrim},
    {kKeywordSpace, GenerateSpace},
    {kKeywordStr, GenerateStr},
    {kKeywordString, GenerateString},
    {kKeywordUcase, GenerateUcase},
    {kKeywordVal, GenerateVal},
    // Subprograms and child programs
    {kKeywordCall, GenerateCall},
    {kKeywordEndsub, GenerateEndsub},
    {kKeywordRun, GenerateRun},
    // Directories, file search and block files
    {kKeywordChdir, GenerateChdir},
    {kKeywordMkdir, GenerateMkdir},
    {kKeywordRmdir, GenerateRmdir},
    {kKeywordKill, GenerateKill},
    {kKeywordAs, GenerateNameAs},
    {kKeywordGetdir, GenerateGetdir},
    {kKeywordGetdrive, GenerateGetdrive},
    {kKeywordFind, GenerateFind},
    {kKeywordFilelen, GenerateFilelen},
    {kKeywordFilepos, GenerateFilepos},
    {kKeywordBload, GenerateBload},
    {kKeywordBsave, GenerateBsave},
    // Serial ports
    {kKeywordOpencom, GenerateOpencom},
    {kKeywordSend, GenerateSend},
    {kKeywordReceive, GenerateReceive},
    {kKeywordComstat, GenerateComstat},
    // Registers, interrupts, ports and inline code
    {kKeywordInt86, GenerateInt86},
    {kKeywordSetregs, GenerateSetregs},
    {kKeywordGetregs, GenerateGetregs},
    {kKeywordCode, GenerateCode},
    {kKeywordInp, GenerateInp},
    {kKeywordOut, GenerateOut},
    {kKeywordZbit, GenerateZbit},
    {kKeywordVarptr, GenerateVarptr},
};

// The generator of every key code 0 to 108 (0: a line without a KeyToken).
constexpr std::array<Generator, kKeywordCount + 1> BuildDispatchTable() {
  std::array<Generator, kKeywordCount + 1> table{};
  for (const Route& route : kRoutes) table[route.keyword] = route.generator;
  return table;
}

constexpr std::array<Generator, kKeywordCount + 1> kDispatchTable = BuildDispatchTable();

}  // namespace

void StatementDispatcher(CompileState& state) {
  LineTokens& tokens = state.tokens;
  uint8_t keyCode = tokens.KeyToken <= LineTokens::kMaxTokens ? tokens.Code[tokens.KeyToken] : 0;
  // Key code 0 and the operand classes (above 108) produce nothing.
  if (keyCode == 0 || keyCode > kKeywordCount) return;
  Run(state, kDispatchTable[keyCode]);
}

}  // namespace tavoc
