// Every 8086 instruction form the generators and the run-time routine
// builders emit, written the way a manual writes them, with its bytes.
//
// Operand placeholders in the text say what the caller supplies after the
// opcode bytes: d8 an 8-bit displacement, i8 an 8-bit immediate, i16 a 16-bit
// immediate, a16 a 16-bit data address (both low byte first), r8 and r16 a
// signed jump displacement counted from the end of the instruction,
// seg16:off16 a far address (segment and offset, stored offset first). Code
// names a form by its text, Op("mov ax,[a16]"), which is checked while
// compiling: a text that is not in the table does not build.
//
// The byte lengths are binding: generated sequences are counted by the
// block structures, so mov ax,[a16] is the 3-byte A1 form, never 8B 06.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace tavoc {

// What follows the opcode bytes of a form.
enum class OperandKind : uint8_t {
  None,
  D8,     // displacement byte
  I8,     // immediate byte
  I16,    // immediate word
  A16,    // data address word
  R8,     // short jump displacement
  R16,    // near jump or call displacement
  D8I8,   // displacement byte, then immediate byte
  D8I16,  // displacement byte, then immediate word
  Far,    // far pointer: offset word, then segment word
};

// The placeholders of a form's text decide its operand kind.
constexpr OperandKind OperandsOf(std::string_view text) {
  auto has = [text](std::string_view part) { return text.find(part) != std::string_view::npos; };
  if (has("seg16:off16")) return OperandKind::Far;
  if (has("d8") && has("i8")) return OperandKind::D8I8;
  if (has("d8") && has("i16")) return OperandKind::D8I16;
  if (has("a16")) return OperandKind::A16;
  if (has("i16")) return OperandKind::I16;
  if (has("r16")) return OperandKind::R16;
  if (has("d8")) return OperandKind::D8;
  if (has("i8")) return OperandKind::I8;
  if (has("r8")) return OperandKind::R8;
  return OperandKind::None;
}

// Number of operand bytes an operand kind adds.
constexpr int OperandLength(OperandKind kind) {
  switch (kind) {
    case OperandKind::None: return 0;
    case OperandKind::D8: case OperandKind::I8: case OperandKind::R8: return 1;
    case OperandKind::I16: case OperandKind::A16: case OperandKind::R16: case OperandKind::D8I8:
      return 2;
    case OperandKind::D8I16: return 3;
    case OperandKind::Far: return 4;
  }
  return 0;
}

struct OpcodeBytes {
  uint8_t bytes[3]{};
  uint8_t length = 0;
  constexpr OpcodeBytes(std::initializer_list<uint8_t> list) {
    for (uint8_t byte : list) bytes[length++] = byte;
  }
};

struct InstructionForm {
  std::string_view text;  // "mov ax,[a16]"; a note after " ;" tells twin forms apart
  OpcodeBytes opcode;     // the fixed bytes
  OperandKind operands;   // derived from the placeholders of the text

  constexpr InstructionForm(std::string_view formText, OpcodeBytes bytes)
      : text(formText), opcode(bytes), operands(OperandsOf(formText)) {}
  constexpr int Length() const { return opcode.length + OperandLength(operands); }
};

// The table, grouped as a manual groups them.
inline constexpr InstructionForm kInstructionForms[] = {
    // Register moves and exchanges
    {"mov al,dh", {0x88, 0xF0}}, {"mov al,dl", {0x88, 0xD0}}, {"mov ax,bx", {0x8B, 0xC3}},
    {"mov ax,cs", {0x8C, 0xC8}}, {"mov ax,di", {0x89, 0xF8}}, {"mov ax,ds", {0x8C, 0xD8}},
    {"mov ax,es", {0x8C, 0xC0}}, {"mov ax,si", {0x8B, 0xC6}}, {"mov ax,sp", {0x89, 0xE0}},
    {"mov ax,ss", {0x8C, 0xD0}}, {"mov bp,bx", {0x89, 0xDD}}, {"mov bp,di", {0x89, 0xFD}},
    {"mov bp,ds", {0x8C, 0xDD}}, {"mov bp,sp", {0x8B, 0xEC}}, {"mov bx,ax", {0x8B, 0xD8}},
    {"mov bx,dx", {0x89, 0xD3}}, {"mov cx,ax", {0x89, 0xC1}}, {"mov cx,bx", {0x8B, 0xCB}},
    {"mov cx,dx", {0x89, 0xD1}}, {"mov cx,si", {0x89, 0xF1}}, {"mov dh,cl", {0x88, 0xCE}},
    {"mov di,bx", {0x89, 0xDF}}, {"mov di,si", {0x89, 0xF7}}, {"mov ds,ax", {0x8E, 0xD8}},
    {"mov dx,bx", {0x89, 0xDA}}, {"mov dx,si", {0x89, 0xF2}}, {"mov es,ax", {0x8E, 0xC0}},
    {"mov si,ax", {0x89, 0xC6}}, {"mov si,bp", {0x89, 0xEE}}, {"mov si,bx", {0x89, 0xDE}},
    {"mov si,dx", {0x89, 0xD6}}, {"xchg al,ah", {0x86, 0xE0}}, {"xchg bp,ax", {0x95}},
    {"xchg bp,bx", {0x87, 0xDD}}, {"xchg bp,di", {0x87, 0xFD}}, {"xchg bx,ax", {0x87, 0xC3}},
    {"xchg cx,ax", {0x87, 0xC1}}, {"xchg cx,bx", {0x87, 0xD9}}, {"xchg cx,dx", {0x87, 0xD1}},
    {"xchg di,ax", {0x87, 0xC7}}, {"xchg di,bx", {0x87, 0xDF}}, {"xchg di,cx", {0x87, 0xCF}},
    {"xchg dx,ax", {0x87, 0xC2}}, {"xchg dx,bp", {0x87, 0xEA}}, {"xchg dx,bx", {0x87, 0xDA}},
    {"xchg dx,cx", {0x87, 0xCA}}, {"xchg si,ax", {0x87, 0xC6}}, {"xchg si,bp", {0x87, 0xEE}},
    {"xchg si,bx", {0x87, 0xDE}}, {"xchg si,dx", {0x87, 0xD6}},

    // Loads from memory
    {"mov ah,[di]", {0x8A, 0x25}}, {"mov ah,[si]", {0x8A, 0x24}}, {"mov al,[a16]", {0xA0}},
    {"mov al,[bx+d8]", {0x8A, 0x47}}, {"mov al,[bx]", {0x8A, 0x07}}, {"mov al,[di]", {0x8A, 0x05}},
    {"mov al,[si]", {0x8A, 0x04}}, {"mov ax,[a16]", {0xA1}}, {"mov ax,[bp+d8]", {0x8B, 0x46}},
    {"mov ax,[bp]", {0x8B, 0x46, 0x00}}, {"mov ax,[bx+d8]", {0x8B, 0x47}},
    {"mov ax,[bx]", {0x8B, 0x07}}, {"mov ax,[di]", {0x8B, 0x05}}, {"mov ax,[si]", {0x8B, 0x04}},
    {"mov bl,[a16]", {0x8A, 0x1E}}, {"mov bl,[si]", {0x8A, 0x1C}}, {"mov bx,[a16]", {0x8B, 0x1E}},
    {"mov bx,[bp+d8]", {0x8B, 0x5E}}, {"mov bx,[bp]", {0x8B, 0x5E, 0x00}},
    {"mov bx,[di]", {0x8B, 0x1D}}, {"mov cl,[a16]", {0x8A, 0x0E}},
    {"mov cx,[bx+d8]", {0x8B, 0x4F}}, {"mov dl,[di]", {0x8A, 0x15}},
    {"mov dx,[a16]", {0x8B, 0x16}}, {"mov dx,[bp+d8]", {0x8B, 0x56}},
    {"mov dx,[bx]", {0x8B, 0x17}}, {"mov dx,[di]", {0x8B, 0x15}}, {"mov es,[a16]", {0x8E, 0x06}},
    {"mov si,[a16]", {0x8B, 0x36}}, {"mov sp,[a16]", {0x8B, 0x26}},
    {"mov ss,[a16]", {0x8E, 0x16}},

    // Stores to memory
    {"mov [a16],al", {0xA2}}, {"mov [a16],ax", {0xA3}}, {"mov [a16],dx", {0x89, 0x16}},
    {"mov [a16],sp", {0x89, 0x26}}, {"mov [a16],ss", {0x8C, 0x16}},
    {"mov [bx+d8],ax", {0x89, 0x47}}, {"mov [bx+d8],dl", {0x88, 0x57}},
    {"mov [bx+d8],dx", {0x89, 0x57}}, {"mov [bx],al", {0x88, 0x07}}, {"mov [bx],ax", {0x89, 0x07}},
    {"mov [bx],dx", {0x89, 0x17}}, {"mov [di],ah", {0x88, 0x25}}, {"mov [di],al", {0x88, 0x05}},
    {"mov [di],ax", {0x89, 0x05}}, {"mov [di],bl", {0x88, 0x1D}}, {"mov [di],dl", {0x88, 0x15}},
    {"mov [di],dx", {0x89, 0x15}}, {"mov [si],ah", {0x88, 0x24}}, {"mov [si],al", {0x88, 0x04}},
    {"mov [si],ax", {0x89, 0x04}}, {"mov byte [bx],i8", {0xC6, 0x07}},
    {"mov byte [di],i8", {0xC6, 0x05}}, {"mov word [bx+d8],i16", {0xC7, 0x47}},
    {"mov word [bx],i16", {0xC7, 0x07}},

    // Immediate loads
    {"mov ah,i8", {0xB4}}, {"mov al,i8", {0xB0}}, {"mov ax,i16", {0xB8}}, {"mov bh,i8", {0xB7}},
    {"mov bl,i8", {0xB3}}, {"mov bp,i16", {0xBD}}, {"mov bx,i16", {0xBB}}, {"mov cl,i8", {0xB1}},
    {"mov cx,i16", {0xB9}}, {"mov dh,i8", {0xB6}}, {"mov di,i16", {0xBF}}, {"mov dl,i8", {0xB2}},
    {"mov dx,i16", {0xBA}}, {"mov si,i16", {0xBE}},

    // Add, subtract, compare, increment, negate
    {"adc [a16],si", {0x11, 0x36}}, {"adc [bx+d8],ax", {0x11, 0x47}},
    {"adc [bx+d8],dx", {0x11, 0x57}}, {"adc [bx],ax", {0x11, 0x07}}, {"adc [di],ax", {0x11, 0x05}},
    {"adc ax,[di]", {0x13, 0x05}}, {"adc ax,bx", {0x13, 0xC3}}, {"adc dx,ax", {0x11, 0xC2}},
    {"adc dx,cx", {0x11, 0xCA}}, {"adc si,ax", {0x13, 0xF0}}, {"add [a16],ax", {0x01, 0x06}},
    {"add [a16],di", {0x01, 0x3E}}, {"add [bx+d8],ax", {0x01, 0x47}}, {"add al,i8", {0x04}},
    {"add ax,bx", {0x01, 0xD8}}, {"add ax,cx", {0x01, 0xC8}}, {"add ax,i16", {0x05}},
    {"add bl,i8", {0x80, 0xC3}}, {"add bp,i8", {0x83, 0xC5}}, {"add bx,i8", {0x83, 0xC3}},
    {"add di,ax", {0x01, 0xC7}}, {"add di,bp", {0x01, 0xEF}}, {"add di,dx", {0x03, 0xFA}},
    {"add di,i8", {0x83, 0xC7}}, {"add dl,i8", {0x80, 0xC2}}, {"add si,i8", {0x83, 0xC6}},
    {"add sp,i8", {0x83, 0xC4}}, {"cmp ah,al", {0x38, 0xC4}}, {"cmp ah,i8", {0x80, 0xFC}},
    {"cmp al,bl", {0x38, 0xD8}}, {"cmp al,dl", {0x38, 0xD0}}, {"cmp al,i8", {0x3C}},
    {"cmp ax,[bx+d8]", {0x3B, 0x47}}, {"cmp ax,[bx]", {0x3B, 0x07}}, {"cmp ax,bx", {0x39, 0xD8}},
    {"cmp ax,cx", {0x39, 0xC8}}, {"cmp ax,i16", {0x3D}}, {"cmp bl,i8", {0x80, 0xFB}},
    {"cmp bp,dx", {0x3B, 0xEA}}, {"cmp bp,i8", {0x83, 0xFD}}, {"cmp bx,ax", {0x39, 0xC3}},
    {"cmp bx,i16", {0x81, 0xFB}}, {"cmp byte [bx+d8],i8", {0x80, 0x7F}},
    {"cmp byte [bx],i8", {0x80, 0x3F}}, {"cmp cl,i8", {0x80, 0xF9}}, {"cmp cx,bx", {0x39, 0xD9}},
    {"cmp cx,dx", {0x39, 0xD1}}, {"cmp cx,i16", {0x81, 0xF9}}, {"cmp cx,i8", {0x83, 0xF9}},
    {"cmp dh,i8", {0x80, 0xFE}}, {"cmp di,i16", {0x81, 0xFF}}, {"cmp dl,i8", {0x80, 0xFA}},
    {"cmp dx,ax", {0x39, 0xC2}}, {"cmp dx,bp", {0x39, 0xEA}}, {"cmp dx,bx", {0x3B, 0xD3}},
    {"cmp dx,cx", {0x39, 0xCA}}, {"cmp dx,i16", {0x81, 0xFA}}, {"cmp dx,i8", {0x83, 0xFA}},
    {"cmp si,i16", {0x81, 0xFE}}, {"cmp word [bx+d8],i8", {0x83, 0x7F}},
    {"dec ah", {0xFE, 0xCC}}, {"dec al", {0xFE, 0xC8}}, {"dec ax", {0x48}}, {"dec bp", {0x4D}},
    {"dec bx", {0x4B}}, {"dec cl", {0xFE, 0xC9}}, {"dec cx", {0x49}}, {"dec di", {0x4F}},
    {"dec dx", {0x4A}}, {"dec si", {0x4E}}, {"inc ah", {0xFE, 0xC4}}, {"inc ax", {0x40}},
    {"inc bp", {0x45}}, {"inc bx", {0x43}}, {"inc byte [bx+d8]", {0xFE, 0x47}},
    {"inc cx", {0x41}}, {"inc dh", {0xFE, 0xC6}}, {"inc di", {0x47}}, {"inc dl", {0xFE, 0xC2}},
    {"inc dx", {0x42}}, {"inc si", {0x46}}, {"inc word [bx+d8]", {0xFF, 0x47}},
    {"neg ax", {0xF7, 0xD8}}, {"neg bx", {0xF7, 0xDB}}, {"neg cx", {0xF7, 0xD9}},
    {"neg dx", {0xF7, 0xDA}}, {"sbb [bx],ax", {0x19, 0x07}}, {"sbb ax,[di]", {0x1B, 0x05}},
    {"sbb dx,cx", {0x19, 0xCA}}, {"sub ah,al", {0x28, 0xC4}}, {"sub ah,i8", {0x80, 0xEC}},
    {"sub al,i8", {0x2C}}, {"sub ax,bx", {0x29, 0xD8}}, {"sub ax,cx", {0x29, 0xC8}},
    {"sub ax,i16", {0x2D}}, {"sub bl,i8", {0x80, 0xEB}}, {"sub si,i8", {0x83, 0xEE}},
    {"sub sp,i8", {0x83, 0xEC}},

    // Logic and test
    {"and ah,i8", {0x80, 0xE4}}, {"and al,i8", {0x24}}, {"and ax,i16", {0x25}},
    {"and bl,i8", {0x80, 0xE3}}, {"and dh,i8", {0x80, 0xE6}}, {"or al,bl", {0x08, 0xD8}},
    {"or al,i8", {0x0C}}, {"or ax,[bx+d8]", {0x0B, 0x47}}, {"or ax,ax", {0x09, 0xC0}},
    {"or ax,dx", {0x09, 0xD0}}, {"or bx,ax", {0x09, 0xC3}}, {"or bx,cx", {0x09, 0xCB}},
    {"test cx,cx", {0x85, 0xC9}}, {"test dx,ax", {0x85, 0xC2}}, {"test dx,dx", {0x85, 0xD2}},
    {"xor ah,ah", {0x30, 0xE4}}, {"xor ax,ax", {0x33, 0xC0}}, {"xor ax,cx", {0x33, 0xC1}},
    {"xor ax,dx", {0x31, 0xD0}}, {"xor ax,i16", {0x35}}, {"xor bh,bh", {0x30, 0xFF}},
    {"xor bx,bx", {0x33, 0xDB}}, {"xor cx,cx", {0x33, 0xC9}}, {"xor di,di", {0x31, 0xFF}},
    {"xor dx,dx", {0x31, 0xD2}}, {"xor si,si", {0x33, 0xF6}}, {"xor word [bx],i8", {0x83, 0x37}},
    {"xor word [di],i16", {0x81, 0x35}},

    // Multiply, divide, sign extension
    {"cwd", {0x99}}, {"div bl", {0xF6, 0xF3}}, {"div bx", {0xF7, 0xF3}}, {"idiv cx", {0xF7, 0xF9}},
    {"imul bx", {0xF7, 0xEB}}, {"mul bx", {0xF7, 0xE3}}, {"mul cx", {0xF7, 0xE1}},
    {"mul word [bx+d8]", {0xF7, 0x67}},

    // Shifts and rotates
    {"rcl cx,1", {0xD1, 0xD1}}, {"rcl si,1", {0xD1, 0xD6}}, {"rcl word [bx+d8],1", {0xD1, 0x57}},
    {"rcr bx,1", {0xD1, 0xDB}}, {"rcr di,1", {0xD1, 0xDF}}, {"rcr word [bx+d8],1", {0xD1, 0x5F}},
    {"rol ax,1", {0xD1, 0xC0}}, {"rol bl,1", {0xD0, 0xC3}}, {"rol dx,1", {0xD1, 0xC2}},
    {"ror ax,1", {0xD1, 0xC8}}, {"ror dx,1", {0xD1, 0xCA}}, {"shl ax,cl", {0xD3, 0xE0}},
    {"shl bx,1", {0xD1, 0xE3}}, {"shl di,1", {0xD1, 0xE7}}, {"shl word [bx+d8],1", {0xD1, 0x67}},
    {"shr cx,1", {0xD1, 0xE9}}, {"shr si,1", {0xD1, 0xEE}}, {"shr word [bx+d8],1", {0xD1, 0x6F}},

    // Stack
    {"pop ax", {0x58}}, {"pop bp", {0x5D}}, {"pop bx", {0x5B}}, {"pop cx", {0x59}},
    {"pop di", {0x5F}}, {"pop ds", {0x1F}}, {"pop dx", {0x5A}}, {"pop es", {0x07}},
    {"pop si", {0x5E}}, {"popf", {0x9D}}, {"push ax", {0x50}}, {"push bp", {0x55}},
    {"push bx", {0x53}}, {"push cs", {0x0E}}, {"push cx", {0x51}}, {"push di", {0x57}},
    {"push ds", {0x1E}}, {"push dx", {0x52}}, {"push es", {0x06}}, {"push si", {0x56}},
    {"push word [bx+d8]", {0xFF, 0x77}}, {"push word [bx]", {0xFF, 0x37}}, {"pushf", {0x9C}},

    // Jumps, calls, returns, interrupts
    {"call [a16]", {0xFF, 0x16}}, {"call [di]", {0xFF, 0x15}}, {"call r16", {0xE8}},
    {"call seg16:off16", {0x9A}},
    {"int 0x10", {0xCD, 0x10}}, {"int 0x14", {0xCD, 0x14}}, {"int 0x16", {0xCD, 0x16}},
    {"int 0x1a", {0xCD, 0x1A}}, {"int 0x21", {0xCD, 0x21}}, {"int i8", {0xCD}},
    {"ja r8", {0x77}}, {"jae r8", {0x73}}, {"jb r8", {0x72}}, {"jbe r8", {0x76}},
    {"je r8", {0x74}}, {"jg r8", {0x7F}}, {"jge r8", {0x7D}}, {"jl r8", {0x7C}},
    {"jle r8", {0x7E}}, {"jmp r16", {0xE9}}, {"jmp r8", {0xEB}}, {"jne r8", {0x75}},
    {"jno r8", {0x71}}, {"jns r8", {0x79}}, {"jo r8", {0x70}}, {"loop r8", {0xE2}},
    {"ret", {0xC3}}, {"retf", {0xCB}},

    // String moves, prefixes, flags, ports
    {"cs:", {0x2E}}, {"ds:", {0x3E}}, {"es:", {0x26}}, {"rep", {0xF3}}, {"ss:", {0x36}},
    {"clc", {0xF8}}, {"cld", {0xFC}}, {"cli", {0xFA}}, {"in al,dx", {0xEC}},
    {"in al,i8", {0xE4}}, {"movsb", {0xA4}}, {"movsw", {0xA5}}, {"out dx,al", {0xEE}},
    {"out i8,al", {0xE6}}, {"stc", {0xF9}}, {"sti", {0xFB}},

    // Forms of the clock and sound statements
    {"mov ch,al", {0x88, 0xC5}}, {"mov dh,al", {0x88, 0xC6}}, {"mov dh,bl", {0x88, 0xDE}},
    {"mov [a16],cx", {0x89, 0x0E}}, {"sub dx,[a16]", {0x2B, 0x16}}, {"sbb cx,[a16]", {0x1B, 0x0E}},
    {"cmp cx,si", {0x39, 0xF1}}, {"cmp dx,di", {0x39, 0xFA}},

    // Forms emitted only inside the operand operations
    {"add ax,[a16]", {0x03, 0x06}}, {"adc dx,[a16]", {0x13, 0x16}},
    {"mov cx,[a16]", {0x8B, 0x0E}}, {"test bx,i16", {0xF7, 0xC3}},
    {"or cx,i16", {0x81, 0xC9}}, {"xor cx,cx ;operand form", {0x31, 0xC9}},
};

// The form whose text is `text`; a text missing from the table (or written
// differently) stops the build here.
consteval InstructionForm Op(std::string_view text) {
  for (const InstructionForm& form : kInstructionForms) {
    if (form.text == text) return form;
  }
  throw "instruction form not in kInstructionForms";
}

}  // namespace tavoc
