// The object module (NAME.OBJ) in the Intel/Microsoft OMF record format,
// and the linker step that turns it into NAME.EXE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavoc {

struct CompileState;

// Record types written.
inline constexpr uint8_t kRecordTheadr = 0x80;
inline constexpr uint8_t kRecordModend = 0x8A;
inline constexpr uint8_t kRecordExtdef = 0x8C;
inline constexpr uint8_t kRecordPubdef = 0x90;
inline constexpr uint8_t kRecordLnames = 0x96;
inline constexpr uint8_t kRecordSegdef = 0x98;
inline constexpr uint8_t kRecordFixupp = 0x9C;
inline constexpr uint8_t kRecordLedata = 0xA0;

// LNAMES index 1, the empty name (overlay name of every segment).
inline constexpr uint8_t kEmptyNameIndex = 1;

// Appends one record: type, length (contents + checksum), contents, and the
// checksum byte that makes the record's bytes sum to 0 modulo 256.
void AppendObjRecord(std::vector<uint8_t>& module, uint8_t type, const std::vector<uint8_t>& contents);
// An OMF index: one byte up to 127, else two (80h | high byte, low byte).
void AppendObjIndex(std::vector<uint8_t>& bytes, uint16_t index);

// The module's bytes as WriteObj writes them. Pads CodeCounter as the EXE
// writer does; E045 and E046 end the compile (exit code 45).
std::vector<uint8_t> BuildObjModule(CompileState& state);

// Writes NAME.OBJ; reports E003 through the message sink on failure.
void WriteObj(CompileState& state);

// The linker's command text: objects, the default executable, the map file
// named after the program, the libraries ("PROG+UTIL.OBJ,,PROG,MYLIB;").
std::string LinkerCommandText(const CompileState& state);

// Starts the linker with the command text and waits for it. When it cannot
// be started: the message on the console, the pause with PauseAfterErrors,
// and false (the driver then exits with code 1).
bool RunLinker(CompileState& state);

}  // namespace tavoc
