; Prints a line through DOS and ends with return code 3.
org 100h
        mov ah, 09h
        mov dx, message
        int 21h
        mov ax, 4C03h
        int 21h
message db "Hello", 13, 10, "$"
