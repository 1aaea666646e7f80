; Sets the BIOS data area's column count to 0, then writes a character
; with INT 10h function 09h (its row and column follow from that count).
org 100h
        mov ax, 40h
        mov es, ax
        mov word [es:4Ah], 0
        mov ax, 0941h
        mov bx, 0007h
        mov cx, 3
        int 10h
        mov ax, 4C00h
        int 21h
