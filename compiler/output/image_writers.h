// COM and EXE images.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tavoc {

struct CompileState;

// Largest COM image (file size) in bytes; beyond it E015 ends the compile.
inline constexpr uint32_t kComImageLimit = 64000;

// COM output: joins the data image and the code into one image (may stop with E015).
// Sets the entry jump at 0100h for every output kind.
void AssembleComImage(CompileState& state);

// Appends MOV AX,4C00h / INT 21h unless the last source line was END: to
// the COM image for COM output, to the code buffer otherwise.
void AppendExitSequence(CompileState& state);

// The start-up stub at the start of an EXE or OBJ code segment:
// mov ax,dataParagraph; mov ds,ax; mov es,ax.
inline constexpr uint16_t kStubBytes = 7;
std::array<uint8_t, kStubBytes> StartupStub(uint16_t dataParagraph);

// CodeCounter raised so that CodeCounter + 7 (the stub and the code) is a
// multiple of 16; the code segment holds positions 1 to this value, those
// from CodeCounter on being 0. The EXE and OBJ writers pad alike.
uint16_t PaddedCodeCounter(const CompileState& state);

// The bytes of NAME.EXE as WriteExe writes them: the header with its one
// relocation, the start-up stub, the code padded to a paragraph, the low
// area and the data image.
std::vector<uint8_t> BuildExeImage(const CompileState& state);

// Writes NAME.COM / NAME.EXE; reports E003 through the message sink on failure.
void WriteCom(CompileState& state);
void WriteExe(CompileState& state);

}  // namespace tavoc
