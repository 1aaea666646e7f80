// Choosing the form of each decoded instruction (cpu8086_forms.h).
#include "emulator/cpu/cpu8086_forms.h"

#include <utility>

#include "emulator/cpu/cpu8086.h"
#include "emulator/cpu/cpu8086_decoded.h"

namespace emulator {
namespace {

using Form = InstructionForm;

// Valid only while the members of each form family stand in InstructionForm in the order of the
// encoded field: 75h gives Jo + 5. Reordering them would silently select another operation.
Form Plus(Form first, unsigned offset) { return static_cast<Form>(static_cast<unsigned>(first) + offset); }

// A direct address (A0h-A3h) as a memory operand of no registers.
void DirectAddress(DecodedInstruction& entry) {
  // These opcodes have no ModRM byte, so the operand fields are filled in by hand. Base and index
  // both at kZeroRegister is the pattern Direct() looks for afterwards, which turns A1h from
  // MovRM16 into MovRD16.
  entry.isRegister = false;
  entry.base = entry.index = DecodedInstruction::kZeroRegister;
  entry.displacement = static_cast<uint16_t>(entry.immediates);
  entry.reg = kAX;
}

// Registers for the register-to-register forms: `reg` the destination,
// `rm` the source; opcodes whose direction bit is clear store into r/m.
void DestinationFirst(DecodedInstruction& entry) {
  // 01h (ADD r/m,r) has bit 1 clear and is swapped; 03h (ADD r,r/m) already has its destination in
  // `reg`.
  if (!(entry.opcode & 2)) std::swap(entry.reg, entry.rm);
}

// Returns the form and rewrites the entry's registers and immediate to suit it. Every path that
// returns General leaves the entry as it was decoded.
Form Choose(DecodedInstruction& entry) {
  const uint8_t op = entry.opcode;
  const bool modrm = kOpcodeInfo[op].modrm;
  const bool reg = modrm && entry.isRegister;
  const bool mem = modrm && !entry.isRegister;
  // ALU rows 00h-3Dh.
  if (op < 0x40 && (op & 7) < 6) {
    // Bits 3-5 hold the operation: 2Bh >> 3 is 5, SUB. Columns 6 and 7 of these rows (segment
    // pushes and pops, prefixes, decimal adjusts) fail the test above and end as General.
    unsigned operation = op >> 3;
    switch (op & 7) {
      case 0: case 2:
        if (reg) {
          DestinationFirst(entry);
          return Plus(Form::AluRR8Add, operation);
        }
        // A byte operation that writes to memory has no form of its own here, unlike the word one
        // below.
        return (op & 7) == 2 ? Plus(Form::AluRM8Add, operation) : Form::General;
      case 1: case 3:
        if (reg) {
          DestinationFirst(entry);
          return Plus(Form::AluRR16Add, operation);
        }
        return Plus((op & 7) == 3 ? Form::AluRM16Add : Form::AluMR16Add, operation);
      case 4:
        // The accumulator becomes an ordinary destination register, so 04h-3Ch share their forms
        // with the register case of 80h.
        entry.reg = kAX;
        entry.immediates &= 0xFF;
        return Plus(Form::AluRI8Add, operation);
      default:
        entry.reg = kAX;
        entry.immediates &= 0xFFFF;
        return Plus(Form::AluRI16Add, operation);
    }
  }
  switch (op) {
    case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x45: case 0x46: case 0x47:
      entry.reg = op & 7;
      return Form::IncR16;
    case 0x48: case 0x49: case 0x4A: case 0x4B: case 0x4C: case 0x4D: case 0x4E: case 0x4F:
      entry.reg = op & 7;
      return Form::DecR16;
    // 54h is absent and falls to General: on an 8086 PUSH SP stores the already decremented SP,
    // unlike the other registers.
    case 0x50: case 0x51: case 0x52: case 0x53: case 0x55: case 0x56: case 0x57:
      entry.reg = op & 7;
      return Form::PushR16;
    case 0x58: case 0x59: case 0x5A: case 0x5B: case 0x5C: case 0x5D: case 0x5E: case 0x5F:
      entry.reg = op & 7;
      return Form::PopR16;
    case 0x70: case 0x71: case 0x72: case 0x73: case 0x74: case 0x75: case 0x76: case 0x77:
    case 0x78: case 0x79: case 0x7A: case 0x7B: case 0x7C: case 0x7D: case 0x7E: case 0x7F:
      return Plus(Form::Jo, op & 15);
    case 0x80: case 0x82:
      if (!reg) return Form::General;
      {
        // In this group the ModRM reg field is the operation, so it must be read before the
        // destination register overwrites it.
        unsigned operation = entry.reg;
        entry.reg = entry.rm;
        entry.immediates &= 0xFF;
        return Plus(Form::AluRI8Add, operation);
      }
    case 0x81: case 0x83: {
      unsigned operation = entry.reg;
      // 83h carries a byte that is sign-extended to a word: FEh becomes FFFEh. The uint16_t cast
      // keeps the bits above 15 clear.
      entry.immediates = op == 0x81 ? entry.immediates & 0xFFFF
                                    : static_cast<uint16_t>(static_cast<int8_t>(entry.immediates));
      if (!reg) return Plus(Form::AluMI16Add, operation);
      entry.reg = entry.rm;
      return Plus(Form::AluRI16Add, operation);
    }
    // TEST writes no operand and XCHG writes both, so neither needs DestinationFirst.
    case 0x84: return reg ? Form::TestRR8 : Form::General;
    case 0x85: return reg ? Form::TestRR16 : Form::General;
    case 0x87: return reg ? Form::XchgRR16 : Form::General;
    case 0x88: case 0x8A:
      if (reg) {
        DestinationFirst(entry);
        return Form::MovRR8;
      }
      return op == 0x8A ? Form::MovRM8 : Form::MovMR8;
    case 0x89: case 0x8B:
      if (reg) {
        DestinationFirst(entry);
        return Form::MovRR16;
      }
      return op == 0x8B ? Form::MovRM16 : Form::MovMR16;
    case 0x8D: return mem ? Form::Lea : Form::General;
    case 0x90: return Form::Nop;
    case 0x91: case 0x92: case 0x93: case 0x94: case 0x95: case 0x96: case 0x97:
      // 93h becomes XCHG of AX with register 3, BX, in the same form as 87h.
      entry.reg = kAX;
      entry.rm = op & 7;
      return Form::XchgRR16;
    case 0x98: return Form::Cbw;
    case 0x99: return Form::Cwd;
    case 0xA0: DirectAddress(entry); return Form::MovRM8;
    case 0xA1: DirectAddress(entry); return Form::MovRM16;
    case 0xA2: DirectAddress(entry); return Form::MovMR8;
    case 0xA3: DirectAddress(entry); return Form::MovMR16;
    case 0xB0: case 0xB1: case 0xB2: case 0xB3: case 0xB4: case 0xB5: case 0xB6: case 0xB7:
      entry.reg = op & 7;
      entry.immediates &= 0xFF;
      return Form::MovRI8;
    case 0xB8: case 0xB9: case 0xBA: case 0xBB: case 0xBC: case 0xBD: case 0xBE: case 0xBF:
      entry.reg = op & 7;
      entry.immediates &= 0xFFFF;
      return Form::MovRI16;
    case 0xC3: return Form::Ret;
    case 0xC6:
      entry.immediates &= 0xFF;
      if (mem) return Form::MovMI8;
      entry.reg = entry.rm;
      return Form::MovRI8;
    case 0xC7:
      entry.immediates &= 0xFFFF;
      if (mem) return Form::MovMI16;
      entry.reg = entry.rm;
      return Form::MovRI16;
    // The reg field selects the shift, /4 giving Rol + 4; a register operand stays in `rm`.
    case 0xD1: return Plus(reg ? Form::Shift1R16Rol : Form::Shift1M16Rol, entry.reg);
    case 0xE2: return Form::Loop;
    case 0xE8: return Form::Call;
    case 0xE9: case 0xEB: return Form::Jmp;
    case 0xF7:
      switch (entry.reg) {
        case 4: return reg ? Form::MulR16 : Form::MulM16;
        // From here one form serves both register and memory operands, so isRegister still matters
        // to it.
        case 5: return Form::Imul16;
        case 6: return Form::Div16;
        case 7: return Form::Idiv16;
        default: return Form::General;
      }
    case 0xF8: return Form::Clc;
    case 0xF9: return Form::Stc;
    default: return Form::General;
  }
}

// A memory operand at a direct address, without registers.
bool Direct(const DecodedInstruction& entry) {
  return !entry.isRegister && entry.base == DecodedInstruction::kZeroRegister &&
         entry.index == DecodedInstruction::kZeroRegister;
}

// The memory forms whose operand is at a direct address, in forms of their own.
Form DirectForm(const DecodedInstruction& entry, Form form) {
  // Runs after Choose, so it catches A0h-A3h as well as ModRM operands without registers. Forms
  // not listed keep their general memory version.
  if (!Direct(entry)) return form;
  switch (form) {
    case Form::MovRM16: return Form::MovRD16;
    case Form::MovRM8: return Form::MovRD8;
    case Form::MovMR16: return Form::MovDR16;
    case Form::MovMR8: return Form::MovDR8;
    default: return form;
  }
}

}  // namespace

// Call it once per decoded entry: a second call would swap the registers of 01h back, and would
// read the destination of 80h as its operation.
void ChooseForm(DecodedInstruction& entry) { entry.form = static_cast<uint8_t>(DirectForm(entry, Choose(entry))); }

}  // namespace emulator
