; Sets graphics mode 13h in a loop: each set clears the video memory.
org 100h
again:  mov ax, 13h
        int 10h
        jmp again
