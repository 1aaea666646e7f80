10 REM ON ERROR GOTO 100 only in a remark, a string and as GOTO 0: no trap code
20 PRINT "ON ERROR GOTO 100": ON ERROR GOTO 0
30 A = 1 ' ON ERROR GOTO 20
40 ERROR 5
