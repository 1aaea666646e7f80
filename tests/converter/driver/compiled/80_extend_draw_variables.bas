10 SCREEN 1
20 ' a figure run from a string with X, moves and colours given by = and
30 ' VARPTR$, and areas painted with P
40 BOX$="R30D20L30U20":S=10:C=2
50 DRAW "BM20,20C1X"+VARPTR$(BOX$)+"BM+5,5C=" + VARPTR$(C) + ";P2,1"
60 FOR I=1 TO 4:DRAW "BM80,"+STR$(20*I)+"R=" + VARPTR$(S) + ";":S=S*1.5:NEXT
70 X=150:Y=60:DRAW "BM=" + VARPTR$(X) + ",=" + VARPTR$(Y) + "C3M+=" + VARPTR$(S) + ",-10"
80 K$="E10F10"+"L20":DRAW "BM200,150C1X"+VARPTR$(K$)+";BM+10,-3P3,1"
90 T$="U10X"+VARPTR$(K$):DRAW "BM250,150C2X"+VARPTR$(T$)
100 A=3:DRAW "BM20,150C3TA=" + VARPTR$(A) + ";U30"
110 V=-12.5:DRAW "BM60,150C3U=" + VARPTR$(V)
