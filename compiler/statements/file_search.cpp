// The file search statements: FIND FIRST, FIND CONTINUE and FILELEN, DOS
// searches (INT 21h functions 4Eh and 4Fh) whose result DOS leaves in the
// disk transfer area, the 128-byte default area at offset 80h of the
// program's PSP. The found name lies at PSP offset 9Eh, the size at 9Ah.
//
// Where the PSP is: a COM program's data segment is its PSP; an EXE main
// program's code segment directly follows it (CS - 10h); a SUB module's
// code segment is not there, so the module asks DOS for it (function 62h).
// Outside a COM program ES holds the PSP for the rest of the statement and
// every read of the DTA takes an ES: prefix.
#include <string_view>

#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/statements/dos_strings.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"
#include "compiler/statements/subprograms.h"

namespace tavoc {

namespace {

constexpr uint8_t kDosSetDta = 0x1A;
constexpr uint8_t kDosFindFirst = 0x4E;
constexpr uint8_t kDosFindNext = 0x4F;

constexpr uint16_t kDtaOffset = 0x80;
constexpr uint16_t kFoundName = 0x9E;
constexpr uint16_t kFoundSizeLow = 0x9A;
constexpr uint16_t kFoundSizeHigh = 0x9C;

// T$ = FIND FIRST pattern attributes | T$ = FIND CONTINUE | N = FILELEN name
constexpr int kTarget = 1;
constexpr int kSearchWord = 4;
constexpr int kPattern = 5;
constexpr int kAttributes = 6;
constexpr int kFileName = 4;

// How the statement reaches the DTA.
enum class DtaAccess {
  DataSegment,  // COM: the PSP is DS
  CodeSegment,  // EXE/OBJ main program: the PSP is CS - 10h, held in ES
  AskDos,       // SUB module: the PSP from DOS, held in ES
};

DtaAccess AccessOf(const CompileState& state) {
  if (state.options.SubProgram) return DtaAccess::AskDos;
  return state.options.OutputKind == kOutputCom ? DtaAccess::DataSegment : DtaAccess::CodeSegment;
}

// The DTA set to PSP:80h; outside a COM program ES = the PSP afterwards
// (its old value pushed, taken back by EmitDtaEnd).
void EmitSetDta(Assembler& a, DtaAccess access) {
  if (access != DtaAccess::DataSegment) {
    a(Op("push es"));
    a(Op("push ds"));
    EmitPspSegment(a.state());
    a(Op("mov ds,ax"));
    a(Op("push ds"));
    a(Op("pop es"));
  }
  a(Op("mov ah,i8"), kDosSetDta);
  a(Op("mov dx,i16"), kDtaOffset);
  a(Op("int 0x21"));
  if (access != DtaAccess::DataSegment) a(Op("pop ds"));
}

void EmitDtaEnd(Assembler& a, DtaAccess access) {
  if (access != DtaAccess::DataSegment) a(Op("pop es"));
}

// The segment prefix of a read of the DTA.
void EmitDtaPrefix(Assembler& a, DtaAccess access) {
  if (access != DtaAccess::DataSegment) a(Op("es:"));
}

bool IsAttributeOperand(uint8_t code) {
  return code == kIntCon || code == kIntVar || code == kLongIntCon || code == kLongIntVar;
}

}  // namespace

void EmitCopyDosString(Assembler& a, bool throughEs) {
  Label copy = a.NewLabel();
  Label end = a.NewLabel();
  a.Jump(Op("je r8"), copy);
  a(Op("mov [a16],al"), kErrorCell);
  a(Op("xor ax,ax"));
  a(Op("mov [di],al"));
  a.Jump(Op("jmp r8"), end);
  a.Bind(copy);
  if (throughEs) a(Op("es:"));
  a(Op("mov al,[si]"));
  a(Op("mov [di],al"));
  a(Op("inc si"));
  a(Op("inc di"));
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("jne r8"), copy);
  a.Bind(end);
}

// T$ = FIND FIRST pattern attributes: the first name matching the pattern
// (success: AX = 0 after the call). T$ = FIND CONTINUE: the next one
// (success: AL = 0). No match: an empty T$ and the DOS code in ERROR.
void GenerateFind(CompileState& state) {
  bool assignment = CodeAt(state, kTarget) == kStrVar && CodeAt(state, 2) == kKeywordEqual &&
                    CodeAt(state, 3) == kKeywordFind;
  std::string_view word;
  if (TokenCount(state) >= kSearchWord) word = state.tokens.Text[kSearchWord];
  bool first = TokenCount(state) == kAttributes && word == "FIRST" && IsStr(CodeAt(state, kPattern)) &&
               IsAttributeOperand(CodeAt(state, kAttributes));
  bool next = TokenCount(state) == kSearchWord && word == "CONTINUE";
  if (!assignment || !(first || next)) {
    SyntaxError(state);
    return;
  }
  DtaAccess access = AccessOf(state);
  Assembler a(state);
  EmitSetDta(a, access);
  AddressToDI(state, kTarget);
  if (first) {
    AddressToSI(state, kPattern);
    a(Op("mov ax,i16"), 0);
    a(Op("mov [a16],al"), kErrorCell);
    LoadOperand(state, 0, kAttributes);
    a(Op("xchg cx,ax"));
    a(Op("mov ah,i8"), kDosFindFirst);
    a(Op("xchg si,dx"));
    a(Op("int 0x21"));
    a(Op("mov si,i16"), kFoundName);
    a(Op("cmp ax,i16"), 0);
  } else {
    a(Op("mov ax,i16"), 0);
    a(Op("mov [a16],al"), kErrorCell);
    a(Op("mov ah,i8"), kDosFindNext);
    a(Op("int 0x21"));
    a(Op("mov si,i16"), kFoundName);
    a(Op("cmp al,i8"), 0);
  }
  EmitCopyDosString(a, access != DtaAccess::DataSegment);  // the found name
  EmitDtaEnd(a, access);
}

// N = FILELEN name: the size of the first file the name matches (normal
// files only), through a DOS search. When the search fails ERROR holds the
// DOS code and N what the DTA holds.
void GenerateFilelen(CompileState& state) {
  if (TokenCount(state) != 4 || !IsIvar(CodeAt(state, kTarget)) || CodeAt(state, 2) != kKeywordEqual ||
      CodeAt(state, 3) != kKeywordFilelen || !IsStr(CodeAt(state, kFileName))) {
    SyntaxError(state);
    return;
  }
  DtaAccess access = AccessOf(state);
  Assembler a(state);
  Label found = a.NewLabel();
  EmitSetDta(a, access);
  AddressToSI(state, kFileName);
  a(Op("mov ax,i16"), 0);
  a(Op("mov [a16],al"), kErrorCell);
  a(Op("xor cx,cx"));
  a(Op("mov ah,i8"), kDosFindFirst);
  a(Op("xchg si,dx"));
  a(Op("int 0x21"));
  a(Op("cmp ax,i16"), 0);
  a.Jump(Op("je r8"), found);
  a(Op("mov [a16],al"), kErrorCell);
  a.Bind(found);
  EmitDtaPrefix(a, access);
  a(Op("mov ax,[a16]"), kFoundSizeLow);
  EmitDtaPrefix(a, access);
  a(Op("mov dx,[a16]"), kFoundSizeHigh);
  EmitDtaEnd(a, access);
  StoreOperand(state, 1, kTarget);
}

}  // namespace tavoc
