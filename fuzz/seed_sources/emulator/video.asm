; Sets a video mode, writes through the BIOS and straight into video memory,
; plays a tone on the speaker, loops a while and halts.
org 100h
        mov ax, 0003h
        int 10h
        mov ah, 02h             ; cursor to row 5, column 10
        xor bh, bh
        mov dx, 050Ah
        int 10h
        mov ax, 0E41h           ; teletype 'A'
        int 10h
        mov ax, 0B800h
        mov es, ax
        xor di, di
        mov ax, 1F42h
        mov cx, 2000
        rep stosw
        mov al, 0B6h            ; timer channel 2, then the speaker on
        out 43h, al
        mov al, 0A9h
        out 42h, al
        mov al, 04h
        out 42h, al
        in al, 61h
        or al, 3
        out 61h, al
        mov cx, 0FFFFh
spin:   loop spin
        mov ax, 0013h
        int 10h
        mov ax, 0C0Fh           ; a pixel
        mov cx, 10
        mov dx, 10
        int 10h
        hlt
