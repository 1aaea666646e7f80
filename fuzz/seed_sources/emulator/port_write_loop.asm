; Writes a port for ever (each write used to be kept), toggling the speaker.
org 100h
        mov al, 3
again:  out 61h, al
        xor al, 3
        jmp again
