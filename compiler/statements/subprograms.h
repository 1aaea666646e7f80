// Subprograms and child programs: CALL of another program, RUN, CALL SUB of
// a separately compiled subprogram, and the SUB and ENDSUB lines of a
// subprogram module, with the bookkeeping the OBJ writer reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavoc {

struct CompileState;

// One CALL SUB of the module: the far pointer of its CALL FAR instruction
// is filled in by the linker with the address of the public `name`.
struct ExternalCall {
  std::string name;        // the subprogram's name, without quotes
  uint16_t position = 0;   // code position of the pointer's first byte
};

// One parameter of the SUB line, in the order written.
struct SubParameter {
  std::string name;  // the variable's text
  uint8_t type = 0;  // its token code
};

struct SubprogramState {
  // The SUB line's name (SubProgram in the options says that there was one).
  std::string SubName;
  // The SUB line's parameters: ENDSUB finds the argument frame slot of each
  // of its variables by the variable's position in this list.
  std::vector<SubParameter> Parameters;
  // Every CALL SUB in increasing code order.
  std::vector<ExternalCall> ExternalCalls;
};

// Appends an external call whose 4-byte far pointer ends at the current code
// position (called right after the CALL FAR is emitted).
void AddExternalCall(CompileState& state, const std::string& name);

// The segment of the program's PSP into AX. A main program finds it just
// below its code segment (CS - 10h; for COM output CS itself); a SUB module's
// code segment lies elsewhere in the linked program, so there DOS is asked
// (INT 21h function 62h), which changes BX too. Every statement that reaches
// the PSP (the DTA, the environment, the command tail) takes it from here.
// DOS's answer in BX reaches AX by `mov ax,bx`, which keeps it in BX, or
// by the one byte shorter `xchg bx,ax` where BX is free.
enum class PspFromDos { Move, Exchange };
void EmitPspSegment(CompileState& state, PspFromDos fromDos = PspFromDos::Move);

// The stub at the start of an EXE or OBJ code segment is MOV AX,data
// segment; its immediate word, at offset 1, is the program's DS (read as
// CS:[1] by the code that must find DS again).
constexpr uint16_t kStubDataSegmentWord = 1;

// CALL "program" "tail", CALL SUB "name" arguments..., RUN "program",
// SUB "name" parameters..., ENDSUB variables...
void GenerateCall(CompileState& state);
void GenerateRun(CompileState& state);
void GenerateSub(CompileState& state);
void GenerateEndsub(CompileState& state);

}  // namespace tavoc
