// The byte emitter and the instruction-form emit operations, with local
// labels for the short jumps inside a generated sequence.
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/codegen/codegen.h"
#include "compiler/codegen/instruction_forms.h"

namespace tavoc {

struct CompileState;

// A 16-bit value as two bytes, low byte first.
void EmitWord(CompileState& state, uint16_t value);

// One instruction of `form`. `first` and `second` are its operands in the
// order the form's text names them (d8 before i8 or i16); a jump form takes
// its displacement as `first`.
void Emit(CompileState& state, const InstructionForm& form, uint16_t first = 0, uint16_t second = 0);

// Where the next byte goes: the code position, or the data address while
// EmitToData is set.
uint32_t EmitPosition(const CompileState& state);

// A place inside a sequence that short jumps can go to.
struct Label {
  int index = -1;
};

// Builds one generated sequence: emits instruction forms and resolves the
// jumps and calls to its local labels, backward at once and forward when the
// label is bound. A short jump whose distance does not fit in a signed byte
// is a fault of the code generator and throws std::logic_error.
class Assembler {
 public:
  explicit Assembler(CompileState& state);
  ~Assembler();
  Assembler(const Assembler&) = delete;
  Assembler& operator=(const Assembler&) = delete;

  void operator()(const InstructionForm& form, uint16_t first = 0, uint16_t second = 0) {
    Emit(state_, form, first, second);
  }

  Label NewLabel();
  // Binds `label` at the current position and patches the jumps waiting for it.
  void Bind(Label label);
  // A jump or call form (its text ends in r8 or r16) to `label`.
  void Jump(const InstructionForm& form, Label label);

  CompileState& state() { return state_; }

 private:
  // Where a jump's displacement lies and how many bytes it has.
  struct Displacement {
    uint32_t at = 0;
    int width = 1;
  };
  struct LabelState {
    bool bound = false;
    uint32_t position = 0;
    std::vector<Displacement> waiting;  // displacements to patch
  };

  void Patch(Displacement displacement, uint32_t target);

  CompileState& state_;
  bool toData_;
  std::vector<LabelState> labels_;
};

}  // namespace tavoc
