; Makes a 4 GB sparse file (a seek far past the end and a one-byte write)
; and runs it: the size is checked before anything is read.
org 100h
        mov bx, 1000h
        mov ah, 4Ah
        int 21h
        mov dx, name
        xor cx, cx
        mov ah, 3Ch
        int 21h
        mov bx, ax
        mov cx, 0FFFFh
        mov dx, 0FFF0h
        mov ax, 4200h
        int 21h
        mov cx, 1
        mov dx, name
        mov ah, 40h
        int 21h
        mov ah, 3Eh
        int 21h
        mov [block+4], cs
        mov dx, name
        mov bx, block
        mov ax, 4B00h
        int 21h
        mov ah, 4Ch
        int 21h
name    db "BIG.COM", 0
block   dw 0, tail, 0, 0, 0, 0, 0
tail    db 0, 13
