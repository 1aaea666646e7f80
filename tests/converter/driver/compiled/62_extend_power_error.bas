10 REM a negative number to a fractional power: Illegal function call
20 PRINT 8^(1/3)*0; (-8)^3
30 PRINT (-8)^(1/3)
40 PRINT "NOT REACHED"
