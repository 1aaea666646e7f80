// The COM image: one segment loaded at 0100h, a jump over the data area
// (fixed cells, run-time routines, constants and variables) to the code.
#include <cstdio>
#include <string>
#include <vector>

#include "compiler/codegen/codegen.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/diagnostics/terminate.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/token_codes.h"
#include "compiler/output/image_writers.h"
#include "compiler/output/output_file.h"

namespace tavoc {

namespace {

constexpr uint8_t kExitSequence[] = {0xB8, 0x00, 0x4C, 0xCD, 0x21};  // mov ax,4C00h; int 21h

// E015 once the image has passed the COM limit; fatal, exit code 15.
void CheckComImageSize(CompileState& state) {
  if (state.code.ComImage.size() > kComImageLimit) {
    EchoUnlessListed(state);
    MessageOut(state, "      ** E015 ** Compiled Code Exceeds 64k--Can't fit in .COM file", true);
    CountError(state);
    Terminate(state, kExitComTooLarge);
  }
}

void AppendToComImage(CompileState& state, uint8_t byte) {
  state.code.ComImage.push_back(byte);
  CheckComImageSize(state);
}

bool LastLineWasEnd(const CompileState& state) {
  const LineTokens& tokens = state.tokens;
  return tokens.KeyToken <= LineTokens::kMaxTokens && tokens.Code[tokens.KeyToken] == kKeywordEnd;
}

}  // namespace

void AssembleComImage(CompileState& state) {
  DataSegment& data = state.data;
  data.SetWord(kDataStart + 1, static_cast<uint16_t>(data.DataTop - 0x0103));
  if (state.options.OutputKind != kOutputCom) return;

  std::vector<uint8_t>& image = state.code.ComImage;
  size_t dataLength = data.DataTop >= kDataStart ? data.DataTop - kDataStart : 0;
  image.assign(data.DataBuffer.begin(), data.DataBuffer.begin() + static_cast<long>(dataLength));
  // The code, positions 1 to CodeCounter - 1, joined at once; the limit is
  // checked on the whole image when code was added.
  const std::vector<uint8_t>& code = state.code.bytes;
  if (state.code.CodeCounter > 1) {
    image.insert(image.end(), code.begin() + 1, code.begin() + state.code.CodeCounter);
    CheckComImageSize(state);
  }
}

// The limit holds for the whole file, so the exit sequence is counted too.
void AppendExitSequence(CompileState& state) {
  if (LastLineWasEnd(state)) return;
  for (uint8_t byte : kExitSequence) {
    if (state.options.OutputKind == kOutputCom) {
      AppendToComImage(state, byte);
    } else {
      EmitByte(state, byte);
    }
  }
}

void WriteCom(CompileState& state) {
  WriteOutputFile(state, state.DerivedFileName("COM"), state.code.ComImage);
}

}  // namespace tavoc
