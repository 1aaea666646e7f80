// NAME.DBG, the debugging information of a program compiled with X.
//
// NAME.DBG holds little-endian records in the order they are made:
//
//   line record      FEh, word code position, word line index
//                    (one per compiled line; position 0 for a line without NOP)
//   class byte       1 for a statement that touches the screen, the
//                    machine or the program's frame, else 0
//   code base record FDh, word base, word 0 (once, after the last line)
//   variable record  kind byte, word data address, 30 name bytes
//                    (one per variable, after the output file)
//
// The records are collected in CompileState::DebugRecords and written to
// the file, opened at set-up, at the end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavoc {

struct CompileState;

inline constexpr uint8_t kDebugLineRecord = 0xFE;
inline constexpr uint8_t kDebugCodeBaseRecord = 0xFD;
inline constexpr size_t kDebugNameBytes = 30;
// Code position p of an EXE or OBJ program lies at code-segment offset p + 6.
inline constexpr uint16_t kExeCodeBase = 6;

// Kind bytes of the variable records.
enum DebugVariableKind : uint8_t {
  kDebugIntVar = 1,
  kDebugStrVar = 2,
  kDebugIntArr = 3,
  kDebugLongIntVar = 4,
  kDebugLongIntArr = 5,
  kDebugStrArr = 6,
  kDebugDecimalVar = 7,
  kDebugDecimalArr = 8,
};

// Before the line's symbols are defined: a NOP for every line but REM,
// ELSE, ENDIF, CODE and DIM lines, and the line record.
void DebugLineRecord(CompileState& state);
// After the KeyToken is chosen: the line's class byte.
void DebugClassByte(CompileState& state);
// At the start of the end phase: where code position 0 lies in the program.
void DebugCodeBase(CompileState& state);
// After the output file: the variable records; then NAME.DBG is written and
// closed and "Created:  NAME.DBG" is sent. A file that cannot be written is
// E003 (exit code 0).
void WriteDebugVariables(CompileState& state);

}  // namespace tavoc
