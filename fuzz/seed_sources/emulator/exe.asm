; The smallest EXE: a header of 32 bytes, no relocations, code that prints
; and ends.
        db "MZ"
        dw (file_end - $$) % 512       ; bytes in the last page
        dw 1                     ; pages
        dw 0                     ; relocations
        dw 2                     ; header paragraphs
        dw 16, 0FFFFh            ; minimum and maximum extra paragraphs
        dw 0, 100h               ; SS:SP
        dw 0                     ; checksum
        dw 0, 0                  ; CS:IP
        dw 1Ch, 0                ; relocation table, overlay
        times 32 - ($ - $$) db 0
code:   push cs
        pop ds
        mov ah, 09h
        mov dx, message - code
        int 21h
        mov ax, 4C00h
        int 21h
message db "EXE", 13, 10, "$"
file_end:
