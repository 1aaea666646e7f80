10 REM ERROR with its number in a variable and no trap: the message and the end
20 N = 100 + 150
30 PRINT "RAISING"; N
40 ERROR N
50 PRINT "NOT REACHED"
