; Window scrolling in the graphics modes: each mode is drawn with a pattern,
; a window is scrolled up, down or cleared (INT 10h 06h/07h) and pixels of
; every cell around it are read back (INT 10h 0Dh) into GSCROLL.TXT.
%include "common.inc"
main:
  mov si, cases
.case:
  lodsb                    ; mode, 0 ends
  or al, al
  jz .done
  mov [mode], al
  lodsb
  mov [height], al
  lodsb
  mov [colours], al
  mov ah, 0
  mov al, [mode]
  int 10h
  call draw
  lodsw                    ; AH = function, AL = lines
  mov di, ax
  lodsb                    ; fill
  mov bh, al
  lodsw
  mov cx, ax               ; top, left
  lodsw
  mov dx, ax               ; bottom, right
  mov ax, di
  push si
  int 10h
  call sample
  pop si
  jmp .case
.done:
  mov ax, 3
  int 10h
  mov dx, name
  xor cx, cx
  DOS 3Ch
  mov bx, ax
  mov dx, buffer
  mov cx, [out]
  sub cx, buffer
  DOS 40h
  DOS 3Eh
  EXIT 0

; Pixel (x, y) of the first 7 character rows and 6 columns gets colour
; (x / 3 + y + character row) mod colours.
draw:
  mov al, [height]
  mov ah, 7
  mul ah
  mov [lines], ax
  xor dx, dx
.row:
  xor cx, cx
.pixel:
  mov ax, dx
  div byte [height]
  mov bh, al                ; character row
  mov ax, cx
  mov bl, 3
  div bl
  add al, dl
  add al, bh
  mov ah, 0
  div byte [colours]
  mov al, ah
  mov ah, 0Ch
  mov bh, 0
  int 10h
  inc cx
  cmp cx, 48
  jb .pixel
  inc dx
  cmp dx, [lines]
  jb .row
  ret

; Two pixels of each cell (x+1, y+1 and x+6, y+height-1), as hex, a line per
; character row.
sample:
  xor dx, dx                ; DH = row
.row:
  xor bp, bp                ; column
.cell:
  mov al, [height]
  mul dh
  push dx
  mov dx, ax
  mov cx, bp
  shl cx, 1
  shl cx, 1
  shl cx, 1
  inc cx
  inc dx
  call get
  add cx, 5
  add dl, [height]
  adc dh, 0
  sub dx, 2
  call get
  pop dx
  mov al, ' '
  call put
  inc bp
  cmp bp, 6
  jb .cell
  mov al, 13
  call put
  mov al, 10
  call put
  inc dh
  cmp dh, 7
  jb .row
  mov al, '-'
  call put
  mov al, 13
  call put
  mov al, 10
  call put
  ret

get:
  push cx
  push dx
  mov ah, 0Dh
  mov bh, 0
  int 10h
  pop dx
  pop cx
  push ax
  push cx
  mov cl, 4
  shr al, cl
  call digit
  pop cx
  pop ax
  call digit
  ret
digit:
  push cx
  and al, 0Fh
  add al, '0'
  cmp al, '9'
  jbe .d
  add al, 7
.d:
  call put
  pop cx
  ret
put:
  push di
  mov di, [out]
  mov [di], al
  inc di
  mov [out], di
  pop di
  ret

; mode, character height, colours, function, lines, fill, top row, left
; column of a window 3 rows high and 4 columns wide. The CGA fills are
; bytes whose pixels are all one colour.
%macro CASE 8
  db %1, %2, %3
  db %5, %4, %6
  db %8, %7
  db %8 + 3, %7 + 2
%endmacro
cases:
  CASE 04h, 8, 4, 06h, 2, 0FFh, 1, 1
  CASE 04h, 8, 4, 07h, 1, 0AAh, 1, 1
  CASE 04h, 8, 4, 06h, 0, 55h, 2, 0
  CASE 05h, 8, 4, 07h, 2, 55h, 0, 2
  CASE 06h, 8, 2, 06h, 1, 0FFh, 1, 1
  CASE 06h, 8, 2, 07h, 0, 00h, 2, 2
  CASE 0Dh, 8, 16, 06h, 2, 0Ah, 1, 1
  CASE 0Dh, 8, 16, 07h, 1, 1Bh, 1, 1
  CASE 0Dh, 8, 16, 06h, 0, 07h, 2, 0
  CASE 10h, 14, 16, 06h, 1, 0Ch, 1, 1
  CASE 10h, 14, 16, 07h, 0, 25h, 1, 2
  CASE 13h, 8, 64, 06h, 1, 0C7h, 1, 1
  CASE 13h, 8, 64, 07h, 2, 2Ah, 1, 1
  CASE 13h, 8, 64, 06h, 0, 07h, 2, 0
  db 0
name: db "GSCROLL.TXT", 0
mode: db 0
height: db 0
colours: db 0
lines: dw 0
out: dw buffer
buffer:
