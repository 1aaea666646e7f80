; ENVIRON.COM: runs PROG.COM with an environment of its own, a short string
; and one of 100 characters, and ends with PROG.COM's return code.
  cpu 8086
  org 100h

  mov sp, stack_top
  mov bx, (program_end - $$ + 100h + 15) / 16
  mov ah, 4Ah                  ; keep only this program's memory for the child
  int 21h

  mov bx, environment          ; the environment's segment: CS + offset / 16
  mov cl, 4
  shr bx, cl
  mov ax, cs
  add ax, bx
  mov [block], ax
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
  mov ah, 4Dh
  int 21h
  mov ah, 4Ch
  int 21h
.failed:
  mov ax, 4C01h
  int 21h

child db 'PROG.COM', 0
block dw 0, tail, 0, 5Ch, 0, 6Ch, 0
tail db 0, 13
saved_sp dw 0
  align 16
environment:
  db 'SHORT=1', 0
  db 'LONG='
  times 95 db 'x'
  db 0, 0
  times 256 db 0
stack_top:
program_end:
