// The clock: DATE$ and TIME$ read the DOS date and time into a string and
// set them from one, TIMER reads the BIOS tick count since midnight.
#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

constexpr uint8_t kDateSeparator = '-';
constexpr uint8_t kTimeSeparator = ':';
constexpr uint8_t kDigitZero = '0';

// S = DATE$ | S = TIME$: a string target.
bool IsClockRead(const CompileState& state, uint8_t keyword) {
  return TokenCount(state) == 3 && CodeAt(state, 1) == kStrVar && CodeAt(state, 2) == kKeywordEqual &&
         CodeAt(state, 3) == keyword;
}

// DATE$ = S | TIME$ = S: a string source.
bool IsClockSet(const CompileState& state, uint8_t keyword) {
  return TokenCount(state) == 3 && CodeAt(state, 1) == keyword && CodeAt(state, 2) == kKeywordEqual &&
         IsStr(CodeAt(state, 3));
}

// AL (0 to 9) as a digit at [DI], DI stepped past it.
void EmitDigitAtDI(Assembler& a) {
  a(Op("add al,i8"), kDigitZero);
  a(Op("mov [di],al"));
  a(Op("inc di"));
}

// Emits the local subroutine that writes AL (0 to 99) at [DI] as two digits
// followed by `separator`, and jumps over it; returns its label.
Label EmitTwoDigits(Assembler& a, uint8_t separator) {
  Label over = a.NewLabel();
  Label twoDigits = a.NewLabel();
  a.Jump(Op("jmp r8"), over);
  a.Bind(twoDigits);
  a(Op("div bl"));
  EmitDigitAtDI(a);
  a(Op("xchg al,ah"));
  EmitDigitAtDI(a);
  a(Op("mov al,i8"), separator);
  a(Op("mov [di],al"));
  a(Op("inc di"));
  a(Op("ret"));
  a.Bind(over);
  return twoDigits;
}

// DH and DL as the first two fields of a reading, two digits each and each
// followed by `separator`; returns the label of the two-digit subroutine.
Label EmitHighAndLowFields(Assembler& a, uint8_t separator) {
  a(Op("mov al,dh"));
  a(Op("mov ah,i8"), 0);
  a(Op("mov bl,i8"), 10);
  Label twoDigits = EmitTwoDigits(a, separator);
  a.Jump(Op("call r16"), twoDigits);
  a(Op("mov al,dl"));
  a(Op("mov ah,i8"), 0);
  a.Jump(Op("call r16"), twoDigits);
  return twoDigits;
}

// S = DATE$: MM-DD-YYYY.
void ReadDate(CompileState& state) {
  AddressToDI(state, 1);
  Assembler a(state);
  a(Op("mov ah,i8"), 0x2A);
  a(Op("int 0x21"));
  a(Op("push cx"));
  EmitHighAndLowFields(a, kDateSeparator);  // the month and the day
  a(Op("pop ax"));                          // the year, digit by digit from the thousands
  a(Op("mov bx,i16"), 1000);
  Label over = a.NewLabel();
  Label digit = a.NewLabel();
  a.Jump(Op("jmp r8"), over);
  a.Bind(digit);
  a(Op("xor dx,dx"));
  a(Op("div bx"));
  EmitDigitAtDI(a);
  a(Op("ret"));
  a.Bind(over);
  a.Jump(Op("call r16"), digit);
  a(Op("mov bx,i16"), 100);
  a(Op("xchg dx,ax"));
  a.Jump(Op("call r16"), digit);
  a(Op("mov bx,i16"), 10);
  a(Op("xchg dx,ax"));
  a.Jump(Op("call r16"), digit);
  a(Op("mov al,dl"));
  EmitDigitAtDI(a);
  a(Op("mov al,i8"), 0);
  a(Op("mov [di],al"));
}

// S = TIME$: HH:MM:SS; the separator after the seconds becomes the zero.
void ReadTime(CompileState& state) {
  AddressToDI(state, 1);
  Assembler a(state);
  a(Op("mov ah,i8"), 0x2C);
  a(Op("int 0x21"));
  a(Op("xchg dx,cx"));
  Label twoDigits = EmitHighAndLowFields(a, kTimeSeparator);  // the hour and the minutes
  a(Op("xchg dx,cx"));
  a(Op("mov al,dh"));
  a(Op("mov ah,i8"), 0);
  a.Jump(Op("call r16"), twoDigits);  // the seconds
  a(Op("mov al,i8"), 0);
  a(Op("dec di"));
  a(Op("mov [di],al"));
}

// Emits the local subroutine that reads the field of decimal digits at [SI]
// into BX and steps SI past it and the one separator after it (a zero byte
// stays, so missing fields read as 0), and jumps over it; returns its label.
// A field of five digits or more reads as FFFFh, which no field accepts.
Label EmitReadField(Assembler& a) {
  Label over = a.NewLabel();
  Label field = a.NewLabel();
  Label next = a.NewLabel();
  Label tooLong = a.NewLabel();
  Label notDigit = a.NewLabel();
  Label done = a.NewLabel();
  a.Jump(Op("jmp r8"), over);
  a.Bind(field);
  a(Op("xor bx,bx"));
  a.Bind(next);
  a(Op("mov al,[si]"));
  a(Op("sub al,i8"), kDigitZero);
  a(Op("cmp al,i8"), 9);
  a.Jump(Op("ja r8"), notDigit);
  a(Op("inc si"));
  a(Op("cmp bx,i16"), 1000);
  a.Jump(Op("jae r8"), tooLong);
  a(Op("mov ah,i8"), 0);
  a(Op("push ax"));
  a(Op("mov ax,i16"), 10);
  a(Op("mul bx"));
  a(Op("pop bx"));
  a(Op("add ax,bx"));
  a(Op("xchg bx,ax"));
  a.Jump(Op("jmp r8"), next);
  a.Bind(tooLong);
  a(Op("mov bx,i16"), 0xFFFF);
  a.Jump(Op("jmp r8"), next);
  a.Bind(notDigit);
  a(Op("cmp al,i8"), static_cast<uint8_t>(0 - kDigitZero));  // the zero byte
  a.Jump(Op("je r8"), done);
  a(Op("inc si"));
  a.Bind(done);
  a(Op("ret"));
  a.Bind(over);
  return field;
}

// A field for a byte register: above 255 it becomes 255, which DOS rejects
// as a month, day, hour, minute or second.
void FieldToByte(Assembler& a) {
  Label fits = a.NewLabel();
  a(Op("cmp bx,i16"), 0xFF);
  a.Jump(Op("jbe r8"), fits);
  a(Op("mov bl,i8"), 0xFF);
  a.Bind(fits);
}

// ERROR is 0 when DOS took the date or time, 1 when it rejected it (AL FFh).
void StoreClockResult(Assembler& a) {
  a(Op("and al,i8"), 1);
  a(Op("mov [a16],al"), kErrorCell);
}

// The first two fields of a setting, each for a byte register, pushed (the
// first below), and the third read into BX.
void EmitReadThreeFields(Assembler& a) {
  Label field = EmitReadField(a);
  a.Jump(Op("call r16"), field);
  FieldToByte(a);
  a(Op("push bx"));
  a.Jump(Op("call r16"), field);
  FieldToByte(a);
  a(Op("push bx"));
  a.Jump(Op("call r16"), field);
}

// DATE$ = S: month, day and year (four digits), each separated by one
// character other than a digit: MM-DD-YYYY as DATE$ reads it.
void SetDate(CompileState& state) {
  AddressToSI(state, 3);
  Assembler a(state);
  EmitReadThreeFields(a);  // the month and the day pushed
  a(Op("mov cx,bx"));      // the year
  a(Op("pop dx"));
  a(Op("pop ax"));
  a(Op("mov dh,al"));
  a(Op("mov ah,i8"), 0x2B);
  a(Op("int 0x21"));
  StoreClockResult(a);
}

// TIME$ = S: hour, minutes and seconds as TIME$ reads them (HH:MM:SS);
// missing minutes or seconds are 0, hundredths always 0.
void SetTime(CompileState& state) {
  AddressToSI(state, 3);
  Assembler a(state);
  EmitReadThreeFields(a);  // the hour and the minutes pushed
  FieldToByte(a);
  a(Op("mov dh,bl"));  // the seconds
  a(Op("mov dl,i8"), 0);
  a(Op("pop cx"));
  a(Op("pop ax"));
  a(Op("mov ch,al"));
  a(Op("mov ah,i8"), 0x2D);
  a(Op("int 0x21"));
  StoreClockResult(a);
}

}  // namespace

// S = DATE$, DATE$ = S
void GenerateDate(CompileState& state) {
  if (IsClockRead(state, kKeywordDate)) return ReadDate(state);
  if (IsClockSet(state, kKeywordDate)) return SetDate(state);
  SyntaxError(state);
}

// S = TIME$, TIME$ = S
void GenerateTime(CompileState& state) {
  if (IsClockRead(state, kKeywordTime)) return ReadTime(state);
  if (IsClockSet(state, kKeywordTime)) return SetTime(state);
  SyntaxError(state);
}

// T = TIMER: the low word of the tick count for an INT target, all of it
// otherwise.
void GenerateTimer(CompileState& state) {
  uint8_t target = CodeAt(state, 1);
  if (TokenCount(state) != 3 || !IsIvar(target) || CodeAt(state, 2) != kKeywordEqual ||
      CodeAt(state, 3) != kKeywordTimer) {
    SyntaxError(state);
    return;
  }
  Emit(state, Op("mov ah,i8"), 0);
  Emit(state, Op("int 0x1a"));
  Emit(state, Op("xchg dx,ax"));
  if (target == kIntVar) {
    StoreOperand(state, 0, 1);
    return;
  }
  Emit(state, Op("xchg dx,cx"));
  StoreOperand(state, 1, 1);
}

}  // namespace tavoc
