// The option record of one compile, filled from NAME.PRJ first and then from
// the command line (a later setting overwrites an earlier one).
#pragma once

#include <cstdint>
#include <string>

namespace tavoc {

// Values of CompileOptions::OutputKind. Code tests COM output as
// OutputKind == kOutputCom and EXE or OBJ output as OutputKind > 0.
inline constexpr uint16_t kOutputCom = 0;
inline constexpr uint16_t kOutputExe = 1;
inline constexpr uint16_t kOutputObj = 2;

// Longest text kept for LIB=, LNK= and OBJ= (longer values are cut).
inline constexpr size_t kOptionTextLimit = 128;

struct CompileOptions {
  uint16_t ListAll = 0;           // L, SRC=: echo every source line
  uint16_t PauseAfterErrors = 1;  // C clears it: wait for a key after errors and at the end
  uint16_t SymbolFile = 0;        // S, SYM=: write NAME.SYM
  uint16_t PrinterListing = 0;    // P, PRT=: 0 off, 1 requested, 2 confirmed online
  uint16_t DiskListing = 0;       // D: copy every message to NAME.LST
  uint16_t DebugInfo = 0;         // X, DBG=: NAME.DBG and debug code
  uint16_t ExtendedMath = 0;      // E, MTH=: 32-bit integers allowed
  uint16_t DecimalMath = 0;       // DEC, DEC=: decimal numbers allowed
  uint16_t OutputKind = kOutputCom;  // B/COM 0, B/EXE 1, B/OBJ 2, BLD=
  std::string LinkLibraries;      // LIB=
  std::string LinkerPath;         // LNK=: directory of the linker
  std::string ExtraObjects;       // OBJ=
  uint16_t StackRequest = 0;      // STK=: requested stack size in bytes
  uint16_t StackSize = 2000;      // derived from StackRequest and DebugInfo
  uint16_t SubProgram = 0;        // set by the SUB statement: no linker step
};

}  // namespace tavoc
