; Shrinks its block, then makes the free rest of memory a free 'M' block
; followed by a free 'M' block of FFFFh paragraphs and allocates FFFFh
; paragraphs: merging the two would wrap the size round for ever. DOS error 7.
org 100h
        mov bx, 1000h
        mov ah, 4Ah
        int 21h
        mov ax, cs
        add ax, 1000h
        mov es, ax
        mov byte [es:0], 'M'
        mov word [es:3], 10h
        add ax, 11h
        mov es, ax
        mov byte [es:0], 'M'
        mov word [es:1], 0
        mov word [es:3], 0FFFFh
        mov bx, 0FFFFh
        mov ah, 48h
        int 21h
        mov ah, 4Ch
        int 21h
