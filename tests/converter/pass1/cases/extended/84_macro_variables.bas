10 REM VARPTR$ in DRAW and PLAY, and one outside them (a warning); DRAW's
20 REM P without a P in any string: its numbers passed over, no PAINT
30 A$="U10":DRAW "X"+VARPTR$(A$)+"R="+VARPTR$(N)
40 B$="X"+VARPTR$(A$):PLAY "T="+VARPTR$(T)
50 PALETTE 1,2:PALETTE:WIDTH 40:COLOR 1,2,3
