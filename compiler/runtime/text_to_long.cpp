// TextToLong: a zero-terminated decimal text, with an optional leading
// minus sign, as a 32-bit integer.
#include "compiler/codegen/emitter.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/runtime/long_negate.h"
#include "compiler/runtime/runtime.h"

namespace tavoc {

// Takes SI = the text. Returns DX:AX = the value and DI = 0 (positive) or
// 1 (negative); a rejected text gives DI = 2 and DX:AX = 0. Changes BX, CX,
// SI and BP (BP holds the text's start, read through DS: in an EXE program
// the stack segment is another segment).
//
// The length tests keep every place-value product inside 32 bits: 1 to 11
// characters; with 11 the first must be '-' and the second below '3'; with
// 10 the first must be below '3'. The digits are then taken from the last
// to the first, each times the place value (in the cells 0103h and 0105h)
// added to the sum on the stack; a signed overflow of that sum rejects the
// text, so the accepted range is -2147483647 to 2147483647.
void EmitTextToLong(CompileState& state) {
  Assembler a(state);
  Label count = a.NewLabel();
  Label counted = a.NewLabel();
  Label tenCharacters = a.NewLabel();
  Label scan = a.NewLabel();
  Label rejectWithSum = a.NewLabel();
  Label reject = a.NewLabel();
  Label next = a.NewLabel();
  Label digit = a.NewLabel();
  Label added = a.NewLabel();
  Label finished = a.NewLabel();
  Label positive = a.NewLabel();

  a(Op("xchg si,bp"));
  a(Op("mov si,bp"));                     // BP = SI = the text
  a(Op("xor cx,cx"));
  a.Bind(count);
  a(Op("mov al,[si]"));
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("je r8"), counted);
  a(Op("inc si"));
  a(Op("inc cx"));
  a.Jump(Op("jmp r8"), count);
  a.Bind(counted);
  a(Op("cmp cx,i8"), 0);
  a.Jump(Op("je r8"), reject);
  a(Op("cmp cx,i8"), 11);
  a.Jump(Op("ja r8"), reject);
  a.Jump(Op("jne r8"), tenCharacters);
  a(Op("ds:"));                           // BP addresses the stack segment by default
  a(Op("mov ax,[bp]"));                   // AL, AH = the first two characters
  a(Op("cmp al,i8"), '-');
  a.Jump(Op("jne r8"), reject);
  a(Op("cmp ah,i8"), '3');
  a.Jump(Op("jae r8"), reject);
  a.Jump(Op("jmp r8"), scan);
  a.Bind(tenCharacters);
  a(Op("cmp cx,i8"), 10);
  a.Jump(Op("jne r8"), scan);
  a(Op("ds:"));
  a(Op("mov ax,[bp]"));
  a(Op("cmp al,i8"), '3');
  a.Jump(Op("jae r8"), reject);
  a.Jump(Op("jmp r8"), scan);

  a.Bind(rejectWithSum);
  a(Op("pop ax"));
  a(Op("pop ax"));
  a.Bind(reject);
  a(Op("mov di,i16"), 2);
  a(Op("xor ax,ax"));
  a(Op("xor dx,dx"));
  a(Op("ret"));

  // Sum 0 on the stack (low word on top), place value 1, not negative.
  a.Bind(scan);
  a(Op("xor ax,ax"));
  a(Op("push ax"));
  a(Op("push ax"));
  a(Op("inc ax"));
  a(Op("mov [a16],ax"), kPlaceValueCell);
  a(Op("dec ax"));
  a(Op("mov [a16],ax"), kPlaceValueCell + 2);
  a(Op("xor di,di"));
  a.Bind(next);
  a(Op("mov dx,si"));                     // back at the first character?
  a(Op("cmp dx,bp"));
  a.Jump(Op("je r8"), finished);
  a(Op("dec si"));
  a(Op("mov al,[si]"));
  a(Op("cmp al,i8"), '-');
  a.Jump(Op("jne r8"), digit);
  a(Op("mov dx,si"));                     // a minus sign only as the first character
  a(Op("cmp dx,bp"));
  a.Jump(Op("jne r8"), rejectWithSum);
  a(Op("mov di,i16"), 1);
  a.Jump(Op("jmp r8"), next);
  a.Bind(digit);
  a(Op("cmp al,i8"), '0');
  a.Jump(Op("jb r8"), rejectWithSum);
  a(Op("cmp al,i8"), '9');
  a.Jump(Op("ja r8"), rejectWithSum);
  a(Op("sub al,i8"), '0');
  a(Op("xor ah,ah"));
  a(Op("cwd"));
  a(Op("mov bx,[a16]"), kPlaceValueCell + 2);
  a(Op("mov cx,bx"));
  a(Op("mov bx,[a16]"), kPlaceValueCell);
  a(Op("call [a16]"), RoutineCell(kSlotLongMultiply));  // digit x place value
  a(Op("pop bx"));
  a(Op("pop cx"));
  a(Op("add ax,bx"));
  a(Op("adc dx,cx"));
  a.Jump(Op("jno r8"), added);
  a.Jump(Op("jmp r8"), reject);
  a.Bind(added);
  a(Op("push dx"));
  a(Op("push ax"));
  a(Op("mov ax,[a16]"), kPlaceValueCell);   // place value x 10
  a(Op("mov dx,[a16]"), kPlaceValueCell + 2);
  a(Op("mov bx,i16"), 10);
  a(Op("xor cx,cx"));
  a(Op("call [a16]"), RoutineCell(kSlotLongMultiply));
  a(Op("mov [a16],ax"), kPlaceValueCell);
  a(Op("mov [a16],dx"), kPlaceValueCell + 2);
  a.Jump(Op("jmp r8"), next);

  a.Bind(finished);
  a(Op("pop ax"));
  a(Op("pop dx"));
  a(Op("cmp di,i16"), 1);
  a.Jump(Op("jne r8"), positive);
  EmitNegateDXAX(a);
  a.Bind(positive);
  a(Op("ret"));
}

}  // namespace tavoc
