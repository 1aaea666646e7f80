; 64 KB to the printer and to AUX in a loop.
org 100h
again:  mov bx, 4
        mov cx, 0FFFFh
        xor dx, dx
        mov ah, 40h
        int 21h
        mov bx, 3
        mov ah, 40h
        int 21h
        jmp again
