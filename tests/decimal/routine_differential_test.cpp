// The decimal routines against exact host arithmetic: for seeded operand
// pairs (any 64-bit values, the most negative included) a program of the
// routines computes sum, difference, product, quotient, negation, text,
// text back to decimal and the integer conversions, as a COM program
// (stack in the data segment) and as an EXE program (a stack segment of its
// own), and every result is compared with the host's.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "compiler/codegen/emitter.h"
#include "compiler/runtime/runtime.h"
#include "tests/decimal/decimal_model.h"
#include "tests/decimal/operand_pairs.h"
#include "tests/decimal/routine_program.h"

namespace tavoc::testing {
namespace {

// One pair's record in the program's data: operands, text input, results.
struct Record {
  static constexpr uint16_t A = 0;
  static constexpr uint16_t B = 8;
  static constexpr uint16_t Sum = 16;
  static constexpr uint16_t Difference = 24;
  static constexpr uint16_t Product = 32;
  static constexpr uint16_t Quotient = 40;
  static constexpr uint16_t QuotientError = 48;  // ERROR after the divide (cleared before)
  static constexpr uint16_t Negation = 50;
  static constexpr uint16_t Text = 58;           // 20 bytes
  static constexpr uint16_t TextInput = 78;      // 24 bytes
  static constexpr uint16_t Parsed = 102;        // left as filled in when rejected
  static constexpr uint16_t ParseError = 110;
  static constexpr uint16_t Integer = 112;       // DecimalToInt, 16 bits
  static constexpr uint16_t Long = 114;          // DecimalToInt, 32 bits
  static constexpr uint16_t FromLong = 118;      // IntToDecimal of B's low 32 bits
  static constexpr uint16_t Size = 128;
};

constexpr int64_t kUnparsed = 0x5A5A5A5A5A5A5A5A;  // the parse destination before the call
constexpr size_t kPairsPerProgram = 200;
constexpr size_t kBatches = 2;  // 400 pairs, each run as COM and as EXE

// Emits the loop over the records: the cell `current` holds the record's
// address, `end` the address after the last one.
class RecordLoop {
 public:
  RecordLoop(RoutineProgram& program, uint16_t current) : s_(program.state()), current_(current) {}

  // AX = the current record's address + offset.
  void Field(uint16_t offset) {
    Emit(s_, Op("mov ax,[a16]"), current_);
    Emit(s_, Op("add ax,i16"), offset);
  }
  void SI(uint16_t offset) {
    Field(offset);
    Emit(s_, Op("mov si,ax"));
  }
  void DI(uint16_t offset) {
    Field(offset);
    Emit(s_, Op("xchg di,ax"));
  }
  void BX(uint16_t offset) {
    Field(offset);
    Emit(s_, Op("mov bx,ax"));
  }
  void BP(uint16_t offset) {
    Field(offset);
    Emit(s_, Op("xchg bp,ax"));
  }
  void Call(uint16_t slot) { Emit(s_, Op("call [a16]"), RoutineCell(slot)); }

  // SI and DI at two fields, the result register (BX or BP) at a third.
  void Binary(uint16_t slot, uint16_t first, uint16_t second, bool resultInBP, uint16_t result) {
    SI(first);
    DI(second);
    if (resultInBP) {
      BP(result);
    } else {
      BX(result);
    }
    Call(slot);
  }
  // SI at a field, DI at another field.
  void Unary(uint16_t slot, uint16_t source, uint16_t destination) {
    SI(source);
    DI(destination);
    Call(slot);
  }
  // SI at a field, DI = `wide` (DecimalToInt).
  void ToInteger(uint16_t source, uint16_t wide) {
    SI(source);
    Emit(s_, Op("mov di,i16"), wide);
    Call(kSlotDecimalToInt);
  }
  void ClearError() {
    Emit(s_, Op("mov ax,i16"), 0);
    Emit(s_, Op("mov [a16],ax"), kErrorCell);
  }
  // The record's word at `offset` = AX (DX is kept).
  void StoreAX(uint16_t offset) {
    Emit(s_, Op("xchg cx,ax"));
    BX(offset);
    Emit(s_, Op("xchg cx,ax"));
    Emit(s_, Op("mov [bx],ax"));
  }
  void StoreError(uint16_t offset) {
    Emit(s_, Op("mov ax,[a16]"), kErrorCell);
    StoreAX(offset);
  }

 private:
  CompileState& s_;
  uint16_t current_;
};

struct BatchResult {
  size_t checked = 0;
  size_t mismatches = 0;
  std::string report;
};

std::string Hex(int64_t value) {
  std::ostringstream text;
  text << std::hex << static_cast<uint64_t>(value);
  return text.str();
}

BatchResult RunBatch(uint16_t outputKind, const std::vector<OperandPair>& pairs, size_t first, size_t count) {
  BatchResult batch;
  RoutineProgram program(outputKind);
  CompileState& s = program.state();
  uint16_t current = program.Allocate(2);
  uint16_t end = program.Allocate(2);
  uint16_t records = program.Allocate(static_cast<uint16_t>(count * Record::Size));
  std::vector<std::string> inputs;
  for (size_t i = 0; i < count; ++i) {
    const OperandPair& pair = pairs[first + i];
    uint16_t record = static_cast<uint16_t>(records + i * Record::Size);
    program.StoreDecimal(record + Record::A, pair.a);
    program.StoreDecimal(record + Record::B, pair.b);
    program.StoreDecimal(record + Record::Parsed, kUnparsed);
    inputs.push_back(TextInputFor(20261222, first + i, pair.a));
    program.StoreText(record + Record::TextInput, inputs.back());
  }
  s.data.SetWord(current, records);
  s.data.SetWord(end, static_cast<uint16_t>(records + count * Record::Size));

  RecordLoop loop(program, current);
  Emit(s, Op("cld"));
  uint32_t top = program.CodePosition();
  loop.Binary(kSlotDecimalAdd, Record::A, Record::B, false, Record::Sum);
  loop.Binary(kSlotDecimalSubtract, Record::A, Record::B, false, Record::Difference);
  loop.Binary(kSlotDecimalMultiply, Record::A, Record::B, true, Record::Product);
  loop.ClearError();
  loop.Binary(kSlotDecimalDivide, Record::A, Record::B, true, Record::Quotient);
  loop.StoreError(Record::QuotientError);
  loop.Unary(kSlotDecimalNegate, Record::A, Record::Negation);
  loop.Unary(kSlotDecimalToText, Record::A, Record::Text);
  loop.Unary(kSlotTextToDecimal, Record::TextInput, Record::Parsed);
  loop.StoreError(Record::ParseError);
  loop.ToInteger(Record::A, 0);
  loop.StoreAX(Record::Integer);
  loop.ToInteger(Record::A, 1);
  loop.StoreAX(Record::Long);
  Emit(s, Op("mov [bx+d8],dx"), 2);
  // IntToDecimal of B's low 32 bits: DX:AX from the record, SI at the result.
  loop.BX(Record::B + 2);
  Emit(s, Op("mov dx,[bx]"));
  loop.BX(Record::B);
  Emit(s, Op("push word [bx]"));
  loop.SI(Record::FromLong);
  Emit(s, Op("pop ax"));
  loop.Call(kSlotIntToDecimal);
  loop.Field(Record::Size);
  Emit(s, Op("mov [a16],ax"), current);
  Emit(s, Op("mov bx,[a16]"), end);
  Emit(s, Op("cmp ax,bx"));
  Emit(s, Op("je r8"), 3);  // over the jump back
  program.JumpBack(top);

  std::string stop;
  if (!program.Run(&stop)) {
    batch.mismatches = 1;
    batch.report = "the program did not end: " + stop;
    return batch;
  }

  auto check = [&batch](bool same, const std::string& what) {
    ++batch.checked;
    if (same) return;
    if (++batch.mismatches <= 20) batch.report += what + "\n";
  };
  for (size_t i = 0; i < count; ++i) {
    const OperandPair& pair = pairs[first + i];
    uint16_t record = static_cast<uint16_t>(records + i * Record::Size);
    std::string operands = " of " + Hex(pair.a) + ", " + Hex(pair.b);
    auto decimal = [&](uint16_t offset, int64_t expected, const char* what) {
      int64_t got = program.Decimal(record + offset);
      check(got == expected, what + operands + ": " + Hex(got) + " instead of " + Hex(expected));
    };
    bool divideByZero = false;
    decimal(Record::Sum, DecimalAdd(pair.a, pair.b), "sum");
    decimal(Record::Difference, DecimalSubtract(pair.a, pair.b), "difference");
    decimal(Record::Product, DecimalMultiply(pair.a, pair.b), "product");
    decimal(Record::Quotient, DecimalDivide(pair.a, pair.b, &divideByZero), "quotient");
    check(program.Word(record + Record::QuotientError) == (divideByZero ? 1 : 0), "ERROR after divide" + operands);
    decimal(Record::Negation, DecimalNegate(pair.a), "negation");
    std::string text = program.Text(record + Record::Text, 20);
    check(text == DecimalText(pair.a) + std::string(1, '\0'), "text" + operands + ": \"" + text + "\"");
    std::optional<int64_t> parsed = ParseDecimalText(inputs[i]);
    decimal(Record::Parsed, parsed.value_or(kUnparsed), ("text \"" + inputs[i] + "\" read").c_str());
    check(program.Word(record + Record::ParseError) == (parsed ? 0 : 1), "ERROR after \"" + inputs[i] + "\"");
    int32_t integer = DecimalToLong(pair.a);
    check(program.Word(record + Record::Integer) == static_cast<uint16_t>(integer), "integer" + operands);
    uint32_t longValue = program.Word(record + Record::Long) |
                         (static_cast<uint32_t>(program.Word(record + Record::Long + 2)) << 16);
    check(longValue == static_cast<uint32_t>(integer), "long" + operands);
    decimal(Record::FromLong, IntToDecimal(static_cast<int32_t>(static_cast<uint32_t>(pair.b))), "from long");
  }
  return batch;
}

// One batch of pairs as a COM or an EXE program.
struct Batch {
  uint16_t outputKind;
  size_t index;
};

void PrintTo(const Batch& batch, std::ostream* out) {
  *out << (batch.outputKind == kOutputCom ? "COM" : "EXE") << " batch " << batch.index + 1;
}

class RoutineDifferential : public ::testing::TestWithParam<Batch> {};

TEST_P(RoutineDifferential, EveryResultMatchesExactHostArithmetic) {
  std::vector<OperandPair> pairs = OperandPairs(5, kPairsPerProgram * kBatches, false);
  const Batch& batch = GetParam();
  BatchResult result = RunBatch(batch.outputKind, pairs, batch.index * kPairsPerProgram, kPairsPerProgram);
  EXPECT_EQ(result.mismatches, 0u) << result.report;
  std::cout << "[ decimal ] " << (batch.outputKind == kOutputCom ? "COM" : "EXE") << " batch " << batch.index + 1
            << ": " << kPairsPerProgram << " operand pairs, " << result.checked << " results compared, "
            << result.mismatches << " mismatches\n";
}

std::vector<Batch> AllBatches() {
  std::vector<Batch> batches;
  for (uint16_t kind : {kOutputCom, kOutputExe}) {
    for (size_t index = 0; index < kBatches; ++index) batches.push_back({kind, index});
  }
  return batches;
}

INSTANTIATE_TEST_SUITE_P(Batches, RoutineDifferential, ::testing::ValuesIn(AllBatches()),
                         [](const ::testing::TestParamInfo<Batch>& info) {
                           return std::string(info.param.outputKind == kOutputCom ? "Com" : "Exe") +
                                  std::to_string(info.param.index + 1);
                         });

}  // namespace
}  // namespace tavoc::testing
