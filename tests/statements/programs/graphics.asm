; GRAPHICS.COM MM [K]: sets the BIOS video mode MM (two hex digits) and runs
; POINTS.COM in it. Without K it then returns to text mode 3 and prints the
; 16 bytes POINTS.COM left in the inter-application area at 0040:00F0, as
; hex; with K it ends in the graphics mode, for a screenshot of the drawing.
  cpu 8086
  org 100h

  mov sp, stack_top
  mov bx, (program_end - $$ + 100h + 15) / 16
  mov ah, 4Ah                  ; keep only this program's memory for the child
  int 21h

  mov si, 81h
.blank:
  lodsb
  cmp al, ' '
  je .blank
  call hex_digit
  mov cl, 4
  shl al, cl
  mov [mode], al
  lodsb
  call hex_digit
  or [mode], al
.flag:
  lodsb
  cmp al, ' '
  je .flag
  cmp al, 'K'
  jne .set_mode
  mov byte [keep], 1

.set_mode:
  mov al, [mode]
  mov ah, 0
  int 10h
  mov ax, 40h                  ; clear the inter-application area
  mov es, ax
  mov di, 0F0h
  mov cx, 8
  xor ax, ax
  cld
  rep stosw

  push cs
  pop es
  mov [block + 4], cs
  mov [block + 8], cs
  mov [block + 12], cs
  mov [saved_sp], sp
  mov dx, child
  mov bx, block
  mov ax, 4B00h
  int 21h
  mov ax, cs
  cli
  mov ss, ax
  mov sp, [cs:saved_sp]
  sti
  mov ds, ax
  mov es, ax
  jc .failed

  cmp byte [keep], 1
  je .done
  mov ax, 3
  int 10h
  mov ax, 40h
  mov es, ax
  mov si, 0F0h
  mov cx, 16
.print:
  mov al, [es:si]
  call print_hex8
  mov dl, ' '
  mov ah, 2
  int 21h
  inc si
  loop .print
.done:
  mov ax, 4C00h
  int 21h
.failed:
  mov ax, 4C01h
  int 21h

; AL: a hex digit character to its value.
hex_digit:
  cmp al, '9'
  jbe .decimal
  and al, 0DFh
  sub al, 'A' - 10
  ret
.decimal:
  sub al, '0'
  ret

; Prints AL as two hex digits.
print_hex8:
  push ax
  push cx
  mov cl, 4
  mov ah, al
  shr al, cl
  call print_nibble
  mov al, ah
  call print_nibble
  pop cx
  pop ax
  ret
print_nibble:
  and al, 0Fh
  add al, '0'
  cmp al, '9'
  jbe .digit
  add al, 7
.digit:
  push ax
  mov dl, al
  mov ah, 2
  int 21h
  pop ax
  ret

child db 'POINTS.COM', 0
block dw 0, tail, 0, 5Ch, 0, 6Ch, 0
tail db 0, 13
mode db 0
keep db 0
saved_sp dw 0
  times 256 db 0
stack_top:
program_end:
