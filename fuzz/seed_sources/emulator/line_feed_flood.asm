; Writes 65535 line feeds to the console in one DOS call: each scrolls the screen.
org 100h
        mov ax, cs
        add ax, 1000h
        mov es, ax
        xor di, di
        mov cx, 0FFFFh
        mov al, 10
        rep stosb
        push es
        pop ds
        xor dx, dx
        mov bx, 1
        mov cx, 0FFFFh
        mov ah, 40h
        int 21h
        mov ax, 4C00h
        int 21h
