10 A$=B$+C$
20 A$=B$=C$
30 A$=B$<C$
40 A=B$
50 A$=B
60 A$=B$+C
70 B=(C$=D$) AND E
80 A$="X"+"Y"
