// The EXE image: a header with one relocation, a 7-byte stub that loads the
// data segment, the code (run-time routines appended), then the data
// segment (the 256-byte low area and the data image); the stack follows.
#include <algorithm>

#include "compiler/frontend/compile_state.h"
#include "compiler/output/image_writers.h"
#include "compiler/output/output_file.h"

namespace tavoc {

namespace {

constexpr uint32_t kHeaderBytes = 32;
constexpr uint32_t kPage = 512;
constexpr uint32_t kParagraph = 16;

void PutWord(std::vector<uint8_t>& image, size_t at, uint32_t value) {
  image[at] = static_cast<uint8_t>(value & 0xFF);
  image[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

uint32_t RoundUp(uint32_t value, uint32_t unit) { return (value + unit - 1) / unit * unit; }

}  // namespace

std::array<uint8_t, kStubBytes> StartupStub(uint16_t dataParagraph) {
  return {0xB8, static_cast<uint8_t>(dataParagraph & 0xFF), static_cast<uint8_t>(dataParagraph >> 8),
          0x8E, 0xD8, 0x8E, 0xC0};
}

uint16_t PaddedCodeCounter(const CompileState& state) {
  return static_cast<uint16_t>(RoundUp(state.code.CodeCounter + kStubBytes, kParagraph) - kStubBytes);
}

std::vector<uint8_t> BuildExeImage(const CompileState& state) {
  // The stub, then code positions 1 to the padded CodeCounter: the code
  // (positions 1 to CodeCounter - 1) and zeros up to the paragraph. Code
  // position p is at offset p + 6 of the code segment.
  uint32_t codeBytes = state.code.CodeCounter - 1u;
  uint32_t codeImage = kStubBytes + PaddedCodeCounter(state);
  // The data segment: the low area, then the data from 0100h, with at least
  // 256 zero bytes after the last item.
  uint32_t dataImage = RoundUp(state.data.DataTop + 256u, kParagraph);
  uint32_t fileSize = kHeaderBytes + codeImage + dataImage;
  uint32_t stackSize = state.options.StackSize;

  std::vector<uint8_t> image(fileSize, 0);
  image[0] = 'M';
  image[1] = 'Z';
  PutWord(image, 0x02, fileSize % kPage == 0 ? kPage : fileSize % kPage);  // bytes in last page
  PutWord(image, 0x04, (fileSize + kPage - 1) / kPage);                    // pages
  PutWord(image, 0x06, 1);                                                 // relocations
  PutWord(image, 0x08, kHeaderBytes / kParagraph);                         // header paragraphs
  uint32_t allocation = (codeImage + dataImage + stackSize) / kParagraph + 2;
  PutWord(image, 0x0A, allocation);                                        // minimum allocation
  PutWord(image, 0x0C, allocation);                                        // maximum allocation
  PutWord(image, 0x0E, (codeImage + dataImage) / kParagraph);              // SS
  PutWord(image, 0x10, stackSize - 1u);                                    // SP
  PutWord(image, 0x18, 0x1C);                                              // relocation table
  PutWord(image, 0x1C, 0x0001);                                            // relocation: the stub's immediate

  size_t at = kHeaderBytes;
  const auto stub = StartupStub(static_cast<uint16_t>(codeImage / kParagraph));
  std::copy(stub.begin(), stub.end(), image.begin() + static_cast<long>(at));
  at += kStubBytes;
  std::copy(state.code.bytes.begin() + 1, state.code.bytes.begin() + 1 + codeBytes,
            image.begin() + static_cast<long>(at));

  at = kHeaderBytes + codeImage;
  std::copy(state.data.LowArea.begin(), state.data.LowArea.end(), image.begin() + static_cast<long>(at));
  at += state.data.LowArea.size();
  size_t fromBuffer = std::min<size_t>(dataImage - state.data.LowArea.size(), state.data.DataBuffer.size());
  std::copy(state.data.DataBuffer.begin(), state.data.DataBuffer.begin() + static_cast<long>(fromBuffer),
            image.begin() + static_cast<long>(at));
  return image;
}

void WriteExe(CompileState& state) {
  WriteOutputFile(state, state.DerivedFileName("EXE"), BuildExeImage(state));
}

}  // namespace tavoc
