// The opcode table of the 8086 core: for each first byte, whether it is an
// instruction, a prefix or no 8086 instruction, whether a ModRM byte follows,
// and for the ModRM groups which reg fields the 8086 has. The decoder rejects
// everything else (IllegalInstruction) before it executes anything, so the
// 8086-only check costs nothing beyond the decode itself. The accepted set
// is the one instruction_check.cpp describes for the other engine.
#include <array>

#include "emulator/cpu/cpu8086.h"
#include "emulator/cpu/cpu8086_decoded.h"

namespace emulator {
namespace {

constexpr uint8_t kAllRegs = 0xFF;

constexpr std::array<OpcodeInfo, 256> BuildOpcodeInfo() {
  std::array<OpcodeInfo, 256> table{};
  for (auto& info : table) info = {OpcodeKind::Instruction, false, kAllRegs};
  // ALU operations 00h-3Fh: the first four of each row of eight take ModRM.
  for (int row = 0; row < 0x40; row += 8)
    for (int op = row; op < row + 4; ++op) table[static_cast<size_t>(op)].modrm = true;
  for (int op : {0x26, 0x2E, 0x36, 0x3E, 0xF0, 0xF2, 0xF3}) table[static_cast<size_t>(op)].kind = OpcodeKind::Prefix;
  // 0Fh (POP CS on the 8086, the two-byte opcodes later) and the opcodes
  // later processors gave new meanings: 60h-6Fh, C0h, C1h, C8h, C9h, D6h,
  // F1h; the coprocessor escapes D8h-DFh (no 8087 in this PC).
  table[0x0F].kind = OpcodeKind::Invalid;
  for (int op = 0x60; op <= 0x6F; ++op) table[static_cast<size_t>(op)].kind = OpcodeKind::Invalid;
  for (int op : {0xC0, 0xC1, 0xC8, 0xC9, 0xD6, 0xF1}) table[static_cast<size_t>(op)].kind = OpcodeKind::Invalid;
  for (int op = 0xD8; op <= 0xDF; ++op) table[static_cast<size_t>(op)].kind = OpcodeKind::Invalid;
  // Opcodes with a ModRM byte beyond the ALU rows, and their valid reg fields.
  struct ModrmOpcode {
    uint8_t opcode;
    uint8_t validRegs;
  };
  constexpr ModrmOpcode kModrmOpcodes[] = {
      {0x80, kAllRegs}, {0x81, kAllRegs}, {0x82, kAllRegs}, {0x83, kAllRegs},  // group 1
      {0x84, kAllRegs}, {0x85, kAllRegs}, {0x86, kAllRegs}, {0x87, kAllRegs},  // TEST, XCHG
      {0x88, kAllRegs}, {0x89, kAllRegs}, {0x8A, kAllRegs}, {0x8B, kAllRegs},  // MOV
      {0x8C, 0x0F},                                                            // MOV r/m,ES/CS/SS/DS
      {0x8D, kAllRegs},                                                        // LEA
      {0x8E, 0x0F},                                                            // MOV ES/CS/SS/DS,r/m
      {0x8F, 0x01},                                                            // POP r/m
      {0xC4, kAllRegs}, {0xC5, kAllRegs},                                      // LES, LDS
      {0xC6, kAllRegs}, {0xC7, kAllRegs},                                      // MOV r/m,imm (any reg)
      {0xD0, 0xBF}, {0xD1, 0xBF}, {0xD2, 0xBF}, {0xD3, 0xBF},                  // group 2 without /6
      {0xF6, 0xFD}, {0xF7, 0xFD},                                              // group 3 without /1
      {0xFE, 0x03},                                                            // INC, DEC byte
      {0xFF, 0x7F},                                                            // group 5 without /7
  };
  for (const ModrmOpcode& entry : kModrmOpcodes) {
    table[entry.opcode].modrm = true;
    table[entry.opcode].validRegs = entry.validRegs;
  }
  return table;
}

}  // namespace

extern constexpr std::array<OpcodeInfo, 256> kOpcodeInfo = BuildOpcodeInfo();

namespace {

// The immediate bytes after the opcode (and its ModRM operand) of each
// opcode; F6h/F7h have theirs only with reg field 0 (TEST).
constexpr std::array<uint8_t, 256> BuildImmediateBytes() {
  std::array<uint8_t, 256> table{};
  for (int row = 0; row < 0x40; row += 8) {
    table[static_cast<size_t>(row + 4)] = 1;  // AL,imm8
    table[static_cast<size_t>(row + 5)] = 2;  // AX,imm16
  }
  for (int op = 0x70; op <= 0x7F; ++op) table[static_cast<size_t>(op)] = 1;  // Jcc rel8
  for (int op = 0xB0; op <= 0xB7; ++op) table[static_cast<size_t>(op)] = 1;  // MOV reg8,imm8
  for (int op = 0xB8; op <= 0xBF; ++op) table[static_cast<size_t>(op)] = 2;  // MOV reg16,imm16
  for (int op = 0xE0; op <= 0xE7; ++op) table[static_cast<size_t>(op)] = 1;  // LOOPs, JCXZ, IN/OUT imm8
  for (int op : {0x80, 0x82, 0x83, 0xA8, 0xC6, 0xCD, 0xD4, 0xD5, 0xEB, 0xF6}) table[static_cast<size_t>(op)] = 1;
  for (int op : {0x81, 0xA0, 0xA1, 0xA2, 0xA3, 0xA9, 0xC2, 0xC7, 0xCA, 0xE8, 0xE9, 0xF7})
    table[static_cast<size_t>(op)] = 2;
  table[0x9A] = 4;  // CALL far: offset, segment
  table[0xEA] = 4;  // JMP far
  return table;
}
constexpr std::array<uint8_t, 256> kImmediateBytes = BuildImmediateBytes();

}  // namespace

bool DecodeInstruction(const uint8_t* memory, uint32_t csBase, uint16_t ip, DecodedInstruction& out) {
  const uint16_t start = ip;
  auto fetch8 = [&] { return memory[(csBase + ip++) & kAddressMask]; };
  out.rep = 0;
  out.segmentOverride = -1;
  uint8_t opcode = fetch8();
  int prefixes = 0;
  while (kOpcodeInfo[opcode].kind == OpcodeKind::Prefix) {
    if (++prefixes >= 15) return false;
    switch (opcode) {
      case 0x26: out.segmentOverride = kES; break;
      case 0x2E: out.segmentOverride = kCS; break;
      case 0x36: out.segmentOverride = kSS; break;
      case 0x3E: out.segmentOverride = kDS; break;
      case 0xF2: case 0xF3: out.rep = opcode; break;
      default: break;  // LOCK
    }
    opcode = fetch8();
  }
  const OpcodeInfo& info = kOpcodeInfo[opcode];
  if (info.kind == OpcodeKind::Invalid) return false;
  out.opcode = opcode;
  out.isRegister = false;
  out.reg = out.rm = 0;
  out.base = out.index = DecodedInstruction::kZeroRegister;
  out.displacement = 0;
  out.segment = out.segmentOverride >= 0 ? static_cast<uint8_t>(out.segmentOverride) : kDS;
  unsigned immediateBytes = kImmediateBytes[opcode];
  if (info.modrm) {
    uint8_t modrm = fetch8();
    out.reg = (modrm >> 3) & 7;
    if (!((info.validRegs >> out.reg) & 1)) return false;
    if ((opcode == 0xF6 || opcode == 0xF7) && out.reg != 0) immediateBytes = 0;
    uint8_t mod = modrm >> 6;
    uint8_t rm = modrm & 7;
    if (mod == 3) {
      out.isRegister = true;
      out.rm = rm;
    } else {
      // Base and index register of each r/m form, and whether it is based on
      // BP (default segment SS). r/m 6 with mod 0 is a direct address.
      constexpr uint8_t kZero = DecodedInstruction::kZeroRegister;
      static constexpr uint8_t kBase[8] = {kBX, kBX, kBP, kBP, kSI, kDI, kBP, kBX};
      static constexpr uint8_t kIndex[8] = {kSI, kDI, kSI, kDI, kZero, kZero, kZero, kZero};
      uint8_t segment = kDS;
      if (mod == 0 && rm == 6) {
        uint16_t low = fetch8();
        out.displacement = static_cast<uint16_t>(low | fetch8() << 8);
      } else {
        out.base = kBase[rm];
        out.index = kIndex[rm];
        if (kBase[rm] == kBP) segment = kSS;
      }
      if (mod == 1) {
        out.displacement = static_cast<uint16_t>(static_cast<int8_t>(fetch8()));
      } else if (mod == 2) {
        uint16_t low = fetch8();
        out.displacement = static_cast<uint16_t>(low | fetch8() << 8);
      }
      if (out.segmentOverride < 0) out.segment = segment;
    }
  }
  out.immediates = 0;
  for (unsigned i = 0; i < immediateBytes; ++i) out.immediates |= static_cast<uint32_t>(fetch8()) << (8 * i);
  out.length = static_cast<uint8_t>(static_cast<uint16_t>(ip - start));
  out.ip = start;
  out.nextIp = ip;
  // The destination of a near jump or call, relative to the next instruction.
  if ((opcode >= 0x70 && opcode <= 0x7F) || (opcode >= 0xE0 && opcode <= 0xE3) || opcode == 0xEB)
    out.target = static_cast<uint16_t>(ip + static_cast<int8_t>(out.immediates));
  else if (opcode == 0xE8 || opcode == 0xE9)
    out.target = static_cast<uint16_t>(ip + out.immediates);
  else
    out.target = 0;
  out.form = 0;
  out.bytes = 0;
  for (unsigned i = 0; i < out.length && i < 8; ++i)
    out.bytes |= static_cast<uint64_t>(memory[(csBase + static_cast<uint16_t>(start + i)) & kAddressMask]) << (8 * i);
  return true;
}

// Undefined flags, by instruction:
//   AND OR XOR TEST (00h-3Fh rows, 80h-85h, A8h, A9h, F6h/F7h /0)  AF
//   MUL IMUL (F6h/F7h /4 /5)                                         SF ZF AF PF
//   DIV IDIV (F6h/F7h /6 /7)                                         all six
//   shifts SHL SHR SAR (D0h-D3h /4 /5 /7)                            AF; OF unless the count is 1
//   rotates (D0h-D3h /0-/3)                                          OF unless the count is 1
//   DAA DAS                                                          OF
//   AAA AAS                                                          OF SF ZF PF
//   AAM AAD                                                          OF AF CF
// A shift or rotate by a count of 0 changes no flag.
uint16_t UndefinedFlags(const uint8_t* bytes, int length, uint8_t cl) {
  int i = 0;
  while (i < length && kOpcodeInfo[bytes[i]].kind == OpcodeKind::Prefix) ++i;
  if (i >= length) return 0;
  uint8_t op = bytes[i];
  int reg = i + 1 < length ? (bytes[i + 1] >> 3) & 7 : 0;
  constexpr uint16_t kLogicUndefined = kAF;
  if (op < 0x40 && (op & 7) < 6) {
    int operation = op >> 3;
    return (operation == 1 || operation == 4 || operation == 6) ? kLogicUndefined : 0;
  }
  switch (op) {
    case 0x80: case 0x81: case 0x82: case 0x83:
      return (reg == 1 || reg == 4 || reg == 6) ? kLogicUndefined : 0;
    case 0x84: case 0x85: case 0xA8: case 0xA9: return kLogicUndefined;
    case 0xF6: case 0xF7:
      if (reg == 0) return kLogicUndefined;
      if (reg == 4 || reg == 5) return kSF | kZF | kAF | kPF;
      if (reg >= 6) return kArithmeticFlags;
      return 0;
    case 0xD0: case 0xD1: case 0xD2: case 0xD3: {
      unsigned count = op <= 0xD1 ? 1 : cl;
      if (count == 0) return 0;
      uint16_t undefined = count == 1 ? 0 : kOF;
      if (reg >= 4) undefined |= kAF;
      return undefined;
    }
    case 0x27: case 0x2F: return kOF;
    case 0x37: case 0x3F: return kOF | kSF | kZF | kPF;
    case 0xD4: case 0xD5: return kOF | kAF | kCF;
    default: return 0;
  }
}

}  // namespace emulator
