; Reads keys through the BIOS and DOS, echoes them, and reads a line.
org 100h
        xor ah, ah              ; BIOS: wait for a key
        int 16h
        mov ah, 01h             ; DOS: read with echo
        int 21h
        mov ah, 0Ah             ; DOS: buffered line
        mov dx, line
        int 21h
        mov ah, 01h             ; BIOS: key waiting?
        int 16h
        mov ax, 4C00h
        int 21h
line db 20, 0
     times 21 db 0
