10 COMMON N, X(), S$()
20 IF N > 0 THEN 100
30 DIM X(12), S$(3), Y(2)
40 FOR I = 0 TO 12: X(I) = I * 1.5: NEXT I
50 S$(1) = "ONE": S$(3) = "THREE": Y(1) = 9
60 N = 1: PRINT "FIRST RUN"
70 CHAIN "AGAIN"
100 PRINT "CHAINED"; N; X(0); X(1); X(12); "["; S$(1); S$(2); S$(3); "]"; Y(1)
110 END
