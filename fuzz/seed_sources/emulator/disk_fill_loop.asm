; Writes 64 KB to a file in a loop until a write is cut short (disk full).
org 100h
        mov dx, name
        xor cx, cx
        mov ah, 3Ch
        int 21h
        mov bx, ax
again:  mov cx, 0FFFFh
        xor dx, dx
        mov ah, 40h
        int 21h
        cmp ax, cx
        je again
        mov ax, 4C00h
        int 21h
name    db "FILL.DAT", 0
