; A NASM module with a group, a data segment and a far call, for the linker seeds.
segment DATA public class=DATA align=16
counter: dw 0
segment NASMCODE public class=CODE align=16
group DGROUP DATA
global DOUBLE
extern ADDER
DOUBLE: push bp
        mov bp,sp
        push es
        les bx,[bp+6]
        mov ax,[es:bx]
        add ax,ax
        mov [es:bx],ax
        mov ax,seg counter
        call far ADDER
        pop es
        pop bp
        retf
