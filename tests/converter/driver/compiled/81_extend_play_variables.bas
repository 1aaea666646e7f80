10 ' tempo, octave, notes and lengths given by = and VARPTR$, and phrases
20 ' run from strings with X (one built with X itself)
30 A$="CDE":T=150:O=3
40 PLAY "T=" + VARPTR$(T) + ";O=" + VARPTR$(O) + ";X" + VARPTR$(A$) + ";"
50 FOR N=40 TO 43:PLAY "N=" + VARPTR$(N) + ";":NEXT
60 L=8:B$="L=" + VARPTR$(L) + ";GAB":C$=">CX" + VARPTR$(B$)
70 PLAY "X" + VARPTR$(C$) + ";P=" + VARPTR$(L) + ";<<C"
80 PRINT "DONE"
