// Decimal text conversion: WideToText and TextToWide on stack frames, and
// the public DecimalToText and TextToDecimal that build those frames.
#include "compiler/codegen/emitter.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/runtime/decimal_routines.h"
#include "compiler/runtime/runtime.h"
#include "compiler/runtime/wide_frame.h"

namespace tavoc {

namespace {

constexpr uint8_t kSpace = 0x20;
constexpr uint8_t kMinus = 0x2D;
constexpr uint8_t kPoint = 0x2E;
constexpr uint8_t kDigitZero = 0x30;
constexpr uint8_t kDigitNine = 0x39;

constexpr int kIntegerDigits = 12;
constexpr int kFractionDigits = 5;
constexpr int kAllDigits = kIntegerDigits + kFractionDigits;

// WideToText frame.
struct TextFrame {
  static constexpr uint8_t Value = 0;      // V, the wide value
  static constexpr uint8_t Text = 10;      // T, 19 characters and a zero byte
  static constexpr uint8_t Quotient = 30;  // V', the value still to be divided
  static constexpr uint8_t Size = 40;
  static constexpr uint8_t TextLength = 19;
};

// TextToWide frame.
struct ParseFrame {
  static constexpr uint8_t Negative = 0;        // byte flag
  static constexpr uint8_t IntegerCount = 1;    // byte counts
  static constexpr uint8_t FractionCount = 2;
  static constexpr uint8_t PointCount = 3;
  static constexpr uint8_t Sum = 4;             // S, the wide result
  static constexpr uint8_t Place = 14;          // P, the place value
  static constexpr uint8_t Digits = 24;         // D, 17 digit values
  static constexpr uint8_t Size = 44;           // what TextToDecimal reserves
};

using Arithmetic = WideArithmeticFrame;

constexpr uint8_t At(uint8_t field, int byte) { return static_cast<uint8_t>(field + byte); }

// Calls a wide arithmetic routine through its cell with the frame that was
// just pushed below the reserved scratch, then pushes that frame's R so
// that the caller can pop it word by word (low word first) once BX points
// at its own frame again. Leaves the arithmetic frame below SP for the
// caller to release.
void EmitCallWideArithmetic(Assembler& a, uint16_t slot) {
  a(Op("mov ax,sp"));
  a(Op("push ax"));
  a(Op("es:"));
  a(Op("call [a16]"), RoutineCell(slot));
  a(Op("add sp,i8"), 2);
  EmitPushWide(a, Arithmetic::R);
  a(Op("mov bx,[bp+d8]"), kFrameArgument);
}

// One digit of WideToText: V' divided by 10 (WideDivide through its cell),
// the remainder's low word + '0' stored at [SI] (SI moves down), V' =
// the quotient. Changes AX, BX, CX, DX.
void EmitNextDigit(Assembler& a) {
  a(Op("sub sp,i8"), Arithmetic::DivideScratch);
  EmitPushSmallWide(a, 10);
  EmitPushWide(a, TextFrame::Quotient);
  a(Op("mov ax,sp"));
  a(Op("push ax"));
  a(Op("es:"));
  a(Op("call [a16]"), RoutineCell(kSlotWideDivide));
  a(Op("add sp,i8"), 2);
  a(Op("mov al,[bx]"));  // the remainder, below 10
  a(Op("add al,i8"), kDigitZero);
  a(Op("mov [si],al"));
  a(Op("dec si"));
  EmitPushWide(a, Arithmetic::R);
  a(Op("mov bx,[bp+d8]"), kFrameArgument);
  for (int word = 0; word < kWideWords; ++word) {
    a(Op("pop ax"));
    a(Op("mov [bx+d8],ax"), At(TextFrame::Quotient, 2 * word));
  }
  a(Op("add sp,i8"), Arithmetic::DivideSize);
}

}  // namespace

// WideToText (frame argument): T = V as 19 characters and a zero byte,
// twelve integer digits, '.', five fraction digits, with leading zeros
// blanked and the sign just before the first digit ('-' or ' '); an
// integer part of 10^12 or more keeps its last 12 digits.
void EmitWideToText(CompileState& state) {
  Assembler a(state);
  Label positive = a.NewLabel();
  Label digit = a.NewLabel();
  Label noPoint = a.NewLabel();
  Label blank = a.NewLabel();
  Label blanked = a.NewLabel();
  Label placeSign = a.NewLabel();
  EnterWideFrame(a);

  // The sign at T[0], the magnitude in V, T[19] = 0, V' = V.
  a(Op("mov dl,i8"), kSpace);
  a(Op("mov ax,[bx+d8]"), At(TextFrame::Value, 8));
  a(Op("or ax,ax"));
  a.Jump(Op("jns r8"), positive);
  EmitNegateWide(a, TextFrame::Value);
  a(Op("mov dl,i8"), kMinus);
  a.Bind(positive);
  a(Op("mov [bx+d8],dl"), TextFrame::Text);
  a(Op("mov dl,i8"), 0);
  a(Op("mov [bx+d8],dl"), At(TextFrame::Text, TextFrame::TextLength));
  for (int word = 0; word < kWideWords; ++word) {
    a(Op("mov ax,[bx+d8]"), At(TextFrame::Value, 2 * word));
    a(Op("mov [bx+d8],ax"), At(TextFrame::Quotient, 2 * word));
  }

  // Seventeen digits from T[18] down, the point after the fifth.
  a(Op("mov si,bx"));
  a(Op("add si,i8"), At(TextFrame::Text, TextFrame::TextLength - 1));
  a(Op("mov cx,i16"), kAllDigits);
  a.Bind(digit);
  a(Op("push cx"));
  EmitNextDigit(a);
  a(Op("pop cx"));
  a(Op("cmp cx,i8"), kAllDigits - kFractionDigits + 1);
  a.Jump(Op("jne r8"), noPoint);
  a(Op("mov al,i8"), kPoint);
  a(Op("mov [si],al"));
  a(Op("dec si"));
  a.Bind(noPoint);
  a.Jump(Op("loop r8"), digit);

  // Leading zeros from T[1] become blanks; when the point is reached, the
  // digit before it is a 0 again. The sign (kept in AH) goes just before
  // the first character left.
  a(Op("mov al,[bx+d8]"), TextFrame::Text);
  a(Op("xchg al,ah"));
  a(Op("mov dl,i8"), kSpace);
  a(Op("mov [bx+d8],dl"), TextFrame::Text);
  a(Op("mov si,bx"));
  a(Op("add si,i8"), At(TextFrame::Text, 1));
  a.Bind(blank);
  a(Op("mov al,[si]"));
  a(Op("cmp al,i8"), kDigitZero);
  a.Jump(Op("jne r8"), blanked);
  a(Op("mov al,i8"), kSpace);
  a(Op("mov [si],al"));
  a(Op("inc si"));
  a.Jump(Op("jmp r8"), blank);
  a.Bind(blanked);
  a(Op("cmp al,i8"), kPoint);
  a.Jump(Op("jne r8"), placeSign);
  a(Op("dec si"));
  a(Op("mov al,i8"), kDigitZero);
  a(Op("mov [si],al"));
  a.Bind(placeSign);
  a(Op("dec si"));
  a(Op("mov [si],ah"));
  LeaveWideFrame(a);
}

// TextToWide (frame argument): S = the text at ES:SI (an optional leading
// '-', up to 12 integer digits, optionally '.' and 1 to 5 fraction digits,
// then the zero byte) as a wide decimal, with ERROR = 0; rejected text
// gives ERROR = 1 and leaves S unwritten.
void EmitTextToWide(CompileState& state) {
  Assembler a(state);
  Label scan = a.NewLabel();
  Label unsigned_ = a.NewLabel();
  Label notPoint = a.NewLabel();
  Label fraction = a.NewLabel();
  Label next = a.NewLabel();
  Label scanned = a.NewLabel();
  Label noPoint = a.NewLabel();
  Label counts = a.NewLabel();
  Label reject = a.NewLabel();
  Label accepted = a.NewLabel();
  Label copy = a.NewLabel();
  Label placed = a.NewLabel();
  Label lastDigit = a.NewLabel();
  Label positive = a.NewLabel();
  EnterWideFrame(a);

  // ERROR = 0; the four count bytes = 0.
  a(Op("xor ax,ax"));
  a(Op("es:"));
  a(Op("mov [a16],ax"), kErrorCell);
  a(Op("mov [bx+d8],ax"), ParseFrame::Negative);
  a(Op("mov [bx+d8],ax"), ParseFrame::FractionCount);

  // A leading '-'; then the characters are counted up to the zero byte.
  a(Op("es:"));
  a(Op("mov al,[si]"));
  a(Op("cmp al,i8"), kMinus);
  a.Jump(Op("jne r8"), unsigned_);
  a(Op("mov byte [bx],i8"), 1);
  a(Op("inc si"));
  a.Bind(unsigned_);
  a(Op("mov di,si"));  // the first digit or point, for the copy below
  a.Bind(scan);
  a(Op("es:"));
  a(Op("mov al,[si]"));
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("je r8"), scanned);
  a(Op("cmp al,i8"), kPoint);
  a.Jump(Op("jne r8"), notPoint);
  a(Op("inc byte [bx+d8]"), ParseFrame::PointCount);
  a.Jump(Op("jmp r8"), next);
  a.Bind(notPoint);
  a(Op("cmp al,i8"), kDigitZero);
  a.Jump(Op("jb r8"), reject);
  a(Op("cmp al,i8"), kDigitNine);
  a.Jump(Op("ja r8"), reject);
  a(Op("cmp byte [bx+d8],i8"), ParseFrame::PointCount, 0);
  a.Jump(Op("jne r8"), fraction);
  a(Op("inc byte [bx+d8]"), ParseFrame::IntegerCount);
  a.Jump(Op("jmp r8"), next);
  a.Bind(fraction);
  a(Op("inc byte [bx+d8]"), ParseFrame::FractionCount);
  a.Bind(next);
  a(Op("inc si"));
  a.Jump(Op("jmp r8"), scan);

  // Rejected: more than one point, a point without fraction digits, no
  // point and no integer digit, more than 12 integer or 5 fraction digits.
  a.Bind(scanned);
  a(Op("mov al,[bx+d8]"), ParseFrame::PointCount);
  a(Op("cmp al,i8"), 1);
  a.Jump(Op("ja r8"), reject);
  a.Jump(Op("jb r8"), noPoint);
  a(Op("mov al,[bx+d8]"), ParseFrame::FractionCount);
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("je r8"), reject);
  a.Jump(Op("jmp r8"), counts);
  a.Bind(noPoint);
  a(Op("mov al,[bx+d8]"), ParseFrame::IntegerCount);
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("je r8"), reject);
  a.Bind(counts);
  a(Op("mov al,[bx+d8]"), ParseFrame::IntegerCount);
  a(Op("cmp al,i8"), kIntegerDigits);
  a.Jump(Op("ja r8"), reject);
  a(Op("mov al,[bx+d8]"), ParseFrame::FractionCount);
  a(Op("cmp al,i8"), kFractionDigits);
  a.Jump(Op("jbe r8"), accepted);
  a.Bind(reject);
  a(Op("mov ax,i16"), 1);
  a(Op("es:"));
  a(Op("mov [a16],ax"), kErrorCell);
  LeaveWideFrame(a);

  // D = 17 digit values: zeros, then the digits from D[12 - integer count]
  // on (the integer digits, then the fraction digits), then zeros.
  a.Bind(accepted);
  a(Op("xor ax,ax"));
  for (int byte = 0; byte + 1 < kAllDigits; byte += 2) {
    a(Op("mov [bx+d8],ax"), At(ParseFrame::Digits, byte));
  }
  a(Op("mov dl,i8"), 0);
  a(Op("mov [bx+d8],dl"), At(ParseFrame::Digits, kAllDigits - 1));
  a(Op("mov al,[bx+d8]"), ParseFrame::IntegerCount);
  a(Op("xor ah,ah"));
  a(Op("mov cx,ax"));
  a(Op("mov ax,bx"));
  a(Op("add ax,i16"), At(ParseFrame::Digits, kIntegerDigits));
  a(Op("sub ax,cx"));
  a(Op("mov si,ax"));
  a.Bind(copy);
  a(Op("es:"));
  a(Op("mov al,[di]"));
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("je r8"), placed);
  a(Op("inc di"));
  a(Op("cmp al,i8"), kPoint);
  a.Jump(Op("je r8"), copy);
  a(Op("sub al,i8"), kDigitZero);
  a(Op("mov [si],al"));
  a(Op("inc si"));
  a.Jump(Op("jmp r8"), copy);

  // S = 0, P = 1; for the digits from last to first: S += D[k] x P, then
  // P = P x 10 (WideMultiply through its cell, on frames below the stack).
  a.Bind(placed);
  a(Op("xor ax,ax"));
  for (int word = 0; word < kWideWords; ++word) a(Op("mov [bx+d8],ax"), At(ParseFrame::Sum, 2 * word));
  for (int word = 1; word < kWideWords; ++word) a(Op("mov [bx+d8],ax"), At(ParseFrame::Place, 2 * word));
  a(Op("inc ax"));
  a(Op("mov [bx+d8],ax"), ParseFrame::Place);
  a(Op("mov si,bx"));
  a(Op("add si,i8"), At(ParseFrame::Digits, kAllDigits - 1));
  a(Op("mov cx,i16"), kAllDigits);
  uint32_t digitAt = HerePosition(a);
  a(Op("push cx"));
  a(Op("sub sp,i8"), Arithmetic::MultiplyScratch);
  EmitPushWide(a, ParseFrame::Place);
  a(Op("xor ax,ax"));
  for (int word = 1; word < kWideWords; ++word) a(Op("push ax"));
  a(Op("mov al,[si]"));
  a(Op("push ax"));
  EmitCallWideArithmetic(a, kSlotWideMultiply);
  a(Op("pop ax"));
  a(Op("add [bx+d8],ax"), ParseFrame::Sum);
  for (int word = 1; word < kWideWords; ++word) {
    a(Op("pop ax"));  // POP keeps the carry
    a(Op("adc [bx+d8],ax"), At(ParseFrame::Sum, 2 * word));
  }
  a(Op("add sp,i8"), Arithmetic::MultiplySize);
  a(Op("sub sp,i8"), Arithmetic::MultiplyScratch);
  EmitPushSmallWide(a, 10);
  EmitPushWide(a, ParseFrame::Place);
  EmitCallWideArithmetic(a, kSlotWideMultiply);
  for (int word = 0; word < kWideWords; ++word) {
    a(Op("pop ax"));
    a(Op("mov [bx+d8],ax"), At(ParseFrame::Place, 2 * word));
  }
  a(Op("add sp,i8"), Arithmetic::MultiplySize);
  a(Op("dec si"));
  a(Op("pop cx"));
  a(Op("dec cx"));
  a.Jump(Op("je r8"), lastDigit);
  JumpNearBack(a, digitAt);
  a.Bind(lastDigit);

  a(Op("cmp byte [bx],i8"), 0);
  a.Jump(Op("je r8"), positive);
  EmitNegateWide(a, ParseFrame::Sum);
  a.Bind(positive);
  LeaveWideFrame(a);
}

// DecimalToText: [DI] = the 19 characters of the decimal at [SI] and a zero
// byte. A WideToText frame is built with V = [SI] sign-extended, BP takes
// the destination, and T is copied out through SS. Changes AX, BX, CX, DX,
// SI, BP.
void EmitDecimalToText(CompileState& state) {
  Assembler a(state);
  a(Op("push di"));
  a(Op("sub sp,i8"), TextFrame::Size - kWideBytes);
  a(Op("xchg si,bx"));
  EmitPushDecimalAsWide(a);
  a(Op("mov bp,di"));
  a(Op("mov ax,sp"));
  a(Op("push ax"));
  a(Op("call [a16]"), RoutineCell(kSlotWideToText));
  a(Op("add sp,i8"), 2);
  for (int word = 0; word < (TextFrame::TextLength + 1) / 2; ++word) {
    a(Op("ss:"));
    a(Op("mov ax,[bx+d8]"), At(TextFrame::Text, 2 * word));
    a(Op("mov [di],ax"));
    a(Op("inc di"));
    a(Op("inc di"));
  }
  a(Op("add sp,i8"), TextFrame::Size);
  a(Op("pop di"));
  a(Op("ret"));
}

// TextToDecimal: [DI] = the text at ES:SI as a decimal, ERROR = 0; a
// rejected text sets ERROR = 1 and leaves the destination as it was. DI
// advances by 8; changes AX, BX, CX, DX.
void EmitTextToDecimal(CompileState& state) {
  Assembler a(state);
  Label rejected = a.NewLabel();
  Label release = a.NewLabel();
  a(Op("sub sp,i8"), ParseFrame::Size);
  a(Op("xchg bp,di"));
  a(Op("mov ax,sp"));
  a(Op("push ax"));
  a(Op("call [a16]"), RoutineCell(kSlotTextToWide));
  a(Op("add sp,i8"), 2);
  a(Op("xchg bp,di"));
  a(Op("mov ax,[a16]"), kErrorCell);
  a(Op("cmp ax,i16"), 0);
  a.Jump(Op("jne r8"), rejected);
  for (int word = 0; word < 4; ++word) {
    a(Op("ss:"));
    a(Op("mov ax,[bx+d8]"), At(ParseFrame::Sum, 2 * word));
    a(Op("mov [di],ax"));
    a(Op("inc di"));
    a(Op("inc di"));
  }
  a.Jump(Op("jmp r8"), release);
  a.Bind(rejected);
  a(Op("add di,i8"), 8);
  a.Bind(release);
  a(Op("add sp,i8"), ParseFrame::Size);
  a(Op("ret"));
}

}  // namespace tavoc
