// TokenCode values: 1 to 108 are indexes into the sorted KeywordTable, 200 to
// 208 are the operand classes (the same numbers are the symbol types), 0 is a
// token that fits no class. Codes below 200 are keywords; generators test for
// an operand as code >= kIntCon.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tavoc {

// Operand classes.
inline constexpr uint8_t kIntCon = 200;
inline constexpr uint8_t kStrCon = 201;
inline constexpr uint8_t kLabel = 202;
// An array shares the type code of its element; VariableKind tells the two apart by calling
// FindArray. The four Var codes are the ones that get a variable record in NAME.DBG.
inline constexpr uint8_t kStrVar = 203;
inline constexpr uint8_t kIntVar = 204;
// Constants (200, 201, 205, 207) and variables (203, 204, 206, 208) interleave, so neither group
// can be tested as one range.
inline constexpr uint8_t kLongIntCon = 205;
inline constexpr uint8_t kLongIntVar = 206;
inline constexpr uint8_t kDecimalCon = 207;
inline constexpr uint8_t kDecimalVar = 208;

// Keyword codes, in the order of KeywordTable (ORDER KEYWORD: keep the two in step).
enum Keyword : uint8_t {
  // The first code is pinned to 1 and the rest count up by one, so kKeywordDivide is 4 and
  // KeywordTable[4] is "/". A keyword added in the middle renumbers those after it, and its text
  // must go in at the same place.
  kKeywordMultiply = 1, kKeywordPlus, kKeywordMinus, kKeywordDivide, kKeywordSemicolon,
  kKeywordLess, kKeywordLessEqual, kKeywordNotEqual, kKeywordEqual, kKeywordGreater,
  kKeywordGreaterEqual, kKeywordAbs, kKeywordAs, kKeywordAsc, kKeywordBeep,
  kKeywordBload, kKeywordBsave, kKeywordCall, kKeywordChdir, kKeywordChr,
  kKeywordClose, kKeywordCls, kKeywordCode, kKeywordColor, kKeywordCommand,
  kKeywordComstat, kKeywordCsrlin, kKeywordData, kKeywordDate, kKeywordDim,
  // END as the key token of the last line makes AppendExitSequence add nothing. ELSE or ENDIF as a
  // line's first token keeps DebugLineRecord from emitting a NOP, which leaves position 0 in the
  // record.
  kKeywordElse, kKeywordEnd, kKeywordEndif, kKeywordEndsub, kKeywordEnviron,
  kKeywordEnvironString, kKeywordFilelen, kKeywordFilepos, kKeywordFind, kKeywordFor,
  kKeywordGetdir, kKeywordGetdrive, kKeywordGetregs, kKeywordGosub, kKeywordGoto,
  kKeywordHex, kKeywordIf, kKeywordInkey, kKeywordInp, kKeywordInput,
  kKeywordInputFile, kKeywordInstr, kKeywordInt86, kKeywordKill, kKeywordLcase,
  kKeywordLeft, kKeywordLen, kKeywordLocate, kKeywordLprint, kKeywordLtrim,
  kKeywordMid, kKeywordMkdir, kKeywordMod, kKeywordName, kKeywordNext,
  kKeywordOpen, kKeywordOpencom, kKeywordOut, kKeywordPeek, kKeywordPoint,
  kKeywordPoke, kKeywordPos, kKeywordPreset, kKeywordPrint, kKeywordPrintFile,
  kKeywordPset, kKeywordPut, kKeywordRandomize, kKeywordRead, kKeywordReceive,
  kKeywordRem, kKeywordRestore, kKeywordReturn, kKeywordRight, kKeywordRmdir,
  kKeywordRnd, kKeywordRtrim, kKeywordRun, kKeywordScreen, kKeywordSend,
  // STR$ (94) comes before STRING$ (95) because '$' is 24h and sorts below the letters; TIME$
  // precedes TIMER for the same reason.
  kKeywordSetregs, kKeywordSound, kKeywordSpace, kKeywordStr, kKeywordString,
  kKeywordSub, kKeywordThen, kKeywordTime, kKeywordTimer, kKeywordTo,
  kKeywordUcase, kKeywordVal, kKeywordVarptr, kKeywordWend, kKeywordWhile,
  kKeywordWidth, kKeywordZbit, kKeywordZmode,
};

// Must stay below kIntCon, the bound that separates keywords from operands; 109 to 199 are free.
inline constexpr int kKeywordCount = 108;
// Compares only the last enumerator with the count, so an enumerator added or dropped alone stops
// the build. Two swapped entries still pass, and a text left out of the table leaves an empty view
// at its end, so check order and texts by hand.
static_assert(kKeywordZmode == kKeywordCount, "Keyword and KeywordTable out of step");

// The keyword texts in ascending byte order (binary search); index 0 is empty
// and never searched.
inline constexpr std::array<std::string_view, kKeywordCount + 1> KeywordTable = {
    "",         "*",        "+",        "-",        "/",        ";",       "<",
    "<=",       "<>",       "=",        ">",        ">=",       "ABS",     "AS",
    "ASC",      "BEEP",     "BLOAD",    "BSAVE",    "CALL",     "CHDIR",   "CHR$",
    "CLOSE",    "CLS",      "CODE",     "COLOR",    "COMMAND$", "COMSTAT", "CSRLIN",
    "DATA",     "DATE$",    "DIM",      "ELSE",     "END",      "ENDIF",   "ENDSUB",
    "ENVIRON",  "ENVIRON$", "FILELEN",  "FILEPOS",  "FIND",     "FOR",     "GETDIR",
    "GETDRIVE", "GETREGS",  "GOSUB",    "GOTO",     "HEX$",     "IF",      "INKEY$",
    "INP",      "INPUT",    "INPUT#",   "INSTR",    "INT86",    "KILL",    "LCASE$",
    "LEFT$",    "LEN",      "LOCATE",   "LPRINT",   "LTRIM$",   "MID$",    "MKDIR",
    "MOD",      "NAME",     "NEXT",     "OPEN",     "OPENCOM",  "OUT",     "PEEK",
    "POINT",    "POKE",     "POS",      "PRESET",   "PRINT",    "PRINT#",  "PSET",
    "PUT",      "RANDOMIZE", "READ",    "RECEIVE",  "REM",      "RESTORE", "RETURN",
    "RIGHT$",   "RMDIR",    "RND",      "RTRIM$",   "RUN",      "SCREEN",  "SEND",
    "SETREGS",  "SOUND",    "SPACE$",   "STR$",     "STRING$",  "SUB",     "THEN",
    "TIME$",    "TIMER",    "TO",       "UCASE$",   "VAL",      "VARPTR",  "WEND",
    "WHILE",    "WIDTH",    "ZBIT",     "ZMODE",
};

}  // namespace tavoc
