; Sets the column count to FFFFh and prints a string of line feeds, each of
; which scrolls the screen once the cursor is on the bottom row.
org 100h
        mov ax, 40h
        mov es, ax
        mov word [es:4Ah], 0FFFFh
        mov ah, 09h
        mov dx, feeds
        int 21h
        mov ax, 4C00h
        int 21h
feeds   times 200 db 10
        db "$"
