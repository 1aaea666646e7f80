10 REM An error while the handler runs ends the program with its message
20 ON ERROR GOTO 100
30 DIM A(3)
40 PRINT "START"
50 A(4) = 1
60 PRINT "NOT REACHED"
100 PRINT "HANDLER FOR"; ERR; "IN"; ERL
110 X = A(ERR)
120 RESUME NEXT
