; In graphics mode 13h, sets the column count to 200 and writes a character
; at row 24, column 150 through teletype output.
org 100h
        mov ax, 0013h
        int 10h
        mov ax, 40h
        mov es, ax
        mov word [es:4Ah], 200
        mov ah, 02h
        xor bh, bh
        mov dx, 1896h
        int 10h
        mov ax, 0E41h
        xor bx, bx
        int 10h
        mov ax, 4C00h
        int 21h
