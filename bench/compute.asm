; A compute-heavy program shaped like compiled TAVO code: every operand is a
; memory cell, arithmetic goes through AX/CX, numbers are turned into text by
; repeated division (as the run-time routine IntToText does), and a routine
; is called through a cell. It ends with return code 0 after a fixed amount
; of work (about 40 million instructions).
  cpu 8086
  org 100h
  jmp start

counter   dw 0
limit     dw 20000
total     dw 0
value     dw 0
ten       dw 10
routine   dw int_to_text
text      times 8 db 0

; AX -> six characters at text, by division by ten (like IntToText).
int_to_text:
  mov di, text + 5
  mov bx, 10
.digit:
  xor dx, dx
  div bx
  add dl, '0'
  mov [di], dl
  dec di
  or ax, ax
  jne .digit
  ret

start:
  mov word [counter], 0
outer:
  mov ax, [counter]        ; value = counter * 3 + total
  mov cx, ax
  add ax, cx
  add ax, cx
  add ax, [total]
  mov [value], ax
  mov ax, [value]          ; total = total + value / 7
  xor dx, dx
  mov cx, 7
  div cx
  add ax, [total]
  mov [total], ax
  mov ax, [value]
  call word [routine]      ; convert to text through the routine cell
  mov si, text             ; sum the characters
  mov cx, 6
  xor bx, bx
.sum:
  mov al, [si]
  xor ah, ah
  add bx, ax
  inc si
  loop .sum
  add [total], bx
  mov ax, [counter]
  inc ax
  mov [counter], ax
  cmp ax, [limit]
  jb outer
  mov cx, 10               ; repeat the whole loop ten times
  dec word [repeat]
  jnz start
  mov ax, 4C00h
  int 21h
repeat dw 10
