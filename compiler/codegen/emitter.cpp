// The byte emitter with its two targets (code buffer, or the data image
// while the run-time routines are placed there), the instruction forms and
// the local labels of a sequence.
#include "compiler/codegen/emitter.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/diagnostics/terminate.h"
#include "compiler/frontend/compile_state.h"

namespace tavoc {

void EmitByte(CompileState& state, uint8_t value) {
  CodeBuffer& code = state.code;
  if (code.EmitToData) {
    // The data image ends at FFFFh; the run-time routines never come near it,
    // and a byte that would wrap the address is not stored.
    DataSegment& data = state.data;
    if (data.DataTop >= kDataStart) data.DataBuffer[data.DataTop - kDataStart] = value;
    ++data.DataTop;
    return;
  }
  // Position 65000 is never stored: the code holds at most 64999 bytes.
  if (code.CodeCounter >= CodeBuffer::kLimit) {
    MessageOut(state, "** E030 ** Code Segment Memory Exhausted ", true);
    Terminate(state, kExitCodeMemory);
  }
  code.bytes[code.CodeCounter] = value;
  ++code.CodeCounter;
}

void EmitWord(CompileState& state, uint16_t value) {
  EmitByte(state, static_cast<uint8_t>(value & 0xFF));
  EmitByte(state, static_cast<uint8_t>(value >> 8));
}

void Emit(CompileState& state, const InstructionForm& form, uint16_t first, uint16_t second) {
  for (int i = 0; i < form.opcode.length; ++i) EmitByte(state, form.opcode.bytes[i]);
  switch (form.operands) {
    case OperandKind::None:
      break;
    case OperandKind::D8:
    case OperandKind::I8:
    case OperandKind::R8:
      EmitByte(state, static_cast<uint8_t>(first));
      break;
    case OperandKind::I16:
    case OperandKind::A16:
    case OperandKind::R16:
      EmitWord(state, first);
      break;
    case OperandKind::D8I8:
      EmitByte(state, static_cast<uint8_t>(first));
      EmitByte(state, static_cast<uint8_t>(second));
      break;
    case OperandKind::D8I16:
      EmitByte(state, static_cast<uint8_t>(first));
      EmitWord(state, second);
      break;
    case OperandKind::Far:
      EmitWord(state, second);
      EmitWord(state, first);
      break;
  }
}

uint32_t EmitPosition(const CompileState& state) {
  return state.code.EmitToData ? state.data.DataTop : state.code.CodeCounter;
}

void EmitPrologue(CompileState& state) {
  // The cursor position at start is saved in CursorCell (BIOS function 03h).
  Emit(state, Op("xor bx,bx"));
  Emit(state, Op("mov ah,i8"), 3);
  Emit(state, Op("int 0x10"));
  Emit(state, Op("mov [a16],dx"), kCursorCell);
}

// Room for the few labels a sequence has, taken once rather than grown label by label.
Assembler::Assembler(CompileState& state) : state_(state), toData_(state.code.EmitToData) { labels_.reserve(8); }

Assembler::~Assembler() {
  // Every label a jump went to must have been bound; a missing Bind is a
  // fault of the generator (not checked while an error unwinds the compile).
  if (std::uncaught_exceptions() == 0) {
    for (const LabelState& label : labels_) {
      if (!label.waiting.empty()) std::terminate();
    }
  }
}

Label Assembler::NewLabel() {
  labels_.emplace_back();
  return Label{static_cast<int>(labels_.size() - 1)};
}

void Assembler::Bind(Label label) {
  LabelState& target = labels_.at(static_cast<size_t>(label.index));
  target.bound = true;
  target.position = EmitPosition(state_);
  for (Displacement at : target.waiting) Patch(at, target.position);
  target.waiting.clear();
}

void Assembler::Jump(const InstructionForm& form, Label label) {
  if (form.operands != OperandKind::R8 && form.operands != OperandKind::R16) {
    throw std::logic_error("not a jump or call form");
  }
  LabelState& target = labels_.at(static_cast<size_t>(label.index));
  Emit(state_, form, 0);
  Displacement displacement{EmitPosition(state_) - OperandLength(form.operands),
                            OperandLength(form.operands)};
  if (target.bound) {
    Patch(displacement, target.position);
  } else {
    target.waiting.push_back(displacement);
  }
}

// The displacement counts from the byte after the displacement.
void Assembler::Patch(Displacement displacement, uint32_t target) {
  uint32_t at = displacement.at;
  int64_t distance = static_cast<int64_t>(target) - static_cast<int64_t>(at + displacement.width);
  if (displacement.width == 1 && (distance < -128 || distance > 127)) {
    throw std::logic_error("short jump of " + std::to_string(distance) + " bytes does not fit");
  }
  auto value = static_cast<uint16_t>(distance & 0xFFFF);
  for (int i = 0; i < displacement.width; ++i, ++at) {
    auto byte = static_cast<uint8_t>(value >> (8 * i));
    if (toData_) {
      if (at >= kDataStart && at < 0x10000) state_.data.DataBuffer[at - kDataStart] = byte;
    } else if (at < state_.code.bytes.size()) {
      state_.code.bytes[at] = byte;
    }
  }
}

}  // namespace tavoc
