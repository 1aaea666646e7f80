// PrintText and NewLine: screen output through the BIOS video services,
// with the cursor kept in CursorCell (low byte column, high byte row) and
// the colour taken from TextAttrCell.
#include "compiler/codegen/emitter.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/runtime/runtime.h"

namespace tavoc {

// PrintText: shows the zero-terminated text at DI with the attribute of
// TextAttrCell, one character at a time at the cursor, wrapping at the
// width in ScreenWidthCell and scrolling when the last row is full.
// Takes DI; returns DX = the new cursor (also in CursorCell) and DI at the
// zero byte; changes AX, BX, CX.
void EmitPrintText(CompileState& state) {
  Assembler a(state);
  Label next = a.NewLabel();
  Label moveCursor = a.NewLabel();
  Label done = a.NewLabel();

  a(Op("xor bx,bx"));                      // page 0
  a(Op("mov bl,[a16]"), kTextAttrCell);    // attribute
  a(Op("mov dx,[a16]"), kCursorCell);
  a(Op("mov cx,i16"), 1);                  // one copy of each character
  a.Bind(next);
  a(Op("mov al,[di]"));
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("je r8"), done);
  a(Op("mov ah,i8"), 9);                   // write character and attribute
  a(Op("push di"));
  a(Op("int 0x10"));
  // The next column; past the width the next row; past the last row the
  // screen is scrolled by a teletype CR LF and the cursor stays on row 24.
  a(Op("inc dl"));
  a(Op("mov al,[a16]"), kScreenWidthCell);
  a(Op("cmp al,dl"));
  a.Jump(Op("jg r8"), moveCursor);
  a(Op("mov dl,i8"), 0);
  a(Op("inc dh"));
  a(Op("cmp dh,i8"), 0x19);
  a.Jump(Op("jb r8"), moveCursor);
  a(Op("mov al,i8"), 0x0D);
  a(Op("mov ah,i8"), 0x0E);
  a(Op("int 0x10"));
  a(Op("mov al,i8"), 0x0A);
  a(Op("int 0x10"));
  a(Op("mov dh,i8"), 0x18);
  a.Bind(moveCursor);
  a(Op("mov ah,i8"), 2);                   // set cursor to DX
  a(Op("int 0x10"));
  a(Op("pop di"));
  a(Op("inc di"));
  a.Jump(Op("jmp r8"), next);
  a.Bind(done);
  a(Op("mov [a16],dx"), kCursorCell);
  a(Op("ret"));
}

// NewLine: a teletype CR LF (which moves the BIOS cursor and scrolls at the
// bottom), then the cursor in DX to column 0 of the next row, at most row
// 24. Takes DX as PrintText leaves it; returns DX = CursorCell; changes AX, BX.
void EmitNewLine(CompileState& state) {
  Assembler a(state);
  Label keepRow = a.NewLabel();
  a(Op("mov bx,i16"), 7);
  a(Op("mov ah,i8"), 0x0E);
  a(Op("mov al,i8"), 0x0D);
  a(Op("int 0x10"));
  a(Op("mov bx,i16"), 7);
  a(Op("mov ah,i8"), 0x0E);
  a(Op("mov al,i8"), 0x0A);
  a(Op("int 0x10"));
  a(Op("mov dl,i8"), 0);
  a(Op("inc dh"));
  a(Op("cmp dh,i8"), 0x18);
  a.Jump(Op("jle r8"), keepRow);
  a(Op("mov dh,i8"), 0x18);
  a.Bind(keepRow);
  a(Op("mov [a16],dx"), kCursorCell);
  a(Op("ret"));
}

}  // namespace tavoc
