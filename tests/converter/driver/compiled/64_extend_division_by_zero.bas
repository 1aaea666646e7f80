10 REM division by zero: the message, the largest number, and on
20 PRINT 1/0
30 PRINT -1/0
40 PRINT 0/0
50 B=0: FOR I=1 TO 3: A=I-2: PRINT "A/B ="; A/B; A/4: NEXT I
60 PRINT 7\0; 7 MOD 0; 7\.4
70 PRINT 0^-1; 2^-1
80 C=1/B: PRINT "C ="; C
90 PRINT "GOES ON"
