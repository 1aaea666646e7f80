; Creates, writes, reopens and reads a file on drive C:, makes a folder,
; then tries names that lead out of the drive (they must fail).
org 100h
        mov ah, 3Ch             ; create A.TXT
        xor cx, cx
        mov dx, name_a
        int 21h
        mov bx, ax
        mov ah, 40h             ; write 5 bytes
        mov cx, 5
        mov dx, name_a
        int 21h
        mov ah, 3Eh             ; close
        int 21h
        mov ax, 3D00h           ; open for reading
        mov dx, name_a
        int 21h
        mov bx, ax
        mov ah, 3Fh             ; read back
        mov cx, 16
        mov dx, buffer
        int 21h
        mov ah, 3Eh
        int 21h
        mov ah, 39h             ; MKDIR D
        mov dx, name_d
        int 21h
        mov ah, 3Ch             ; create ..\OUT.TXT
        xor cx, cx
        mov dx, name_up
        int 21h
        mov ah, 3Ch             ; create \..\OUT2.TXT
        mov dx, name_root_up
        int 21h
        mov ah, 39h             ; MKDIR D\..\..\E
        mov dx, name_deep
        int 21h
        mov ax, 4C00h
        int 21h
name_a       db "A.TXT", 0
name_d       db "D", 0
name_up      db "..\OUT.TXT", 0
name_root_up db "\..\OUT2.TXT", 0
name_deep    db "D\..\..\E", 0
buffer       times 16 db 0
