; MKDIR of device names: each is refused (access denied).
org 100h
        mov dx, nul
        mov ah, 39h
        int 21h
        mov dx, con
        mov ah, 39h
        int 21h
        mov dx, lpt
        mov ah, 39h
        int 21h
        mov ah, 4Ch
        int 21h
nul     db "NUL", 0
con     db "CON.X", 0
lpt     db "C:\LPT1", 0
