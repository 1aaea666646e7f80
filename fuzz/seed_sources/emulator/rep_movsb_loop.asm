; REP MOVSB of 65535 bytes in a loop: every iteration is an instruction.
org 100h
again:  mov cx, 0FFFFh
        xor si, si
        mov di, 8000h
        rep movsb
        jmp again
