10 ' text that runs past the window's bottom row scrolls only the window,
20 ' and LOCATE outside the window is an error
30 CLS:FOR I=1 TO 9:PRINT "ROW";I:NEXT
40 VIEW PRINT 3 TO 6
50 LOCATE 6,1:PRINT STRING$(80,"A");
60 PRINT "B";STRING$(80,"C")
70 LOCATE 3,76:PRINT "DEFGHIJ";
80 LOCATE 6,1:PRINT "E";
90 LOCATE 7,1:PRINT "NEVER"
