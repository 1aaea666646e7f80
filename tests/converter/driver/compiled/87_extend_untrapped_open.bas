10 REM A file that is not there, without a trap: GW-BASIC's message ends the program
20 PRINT "OPENING"
30 OPEN "MISSING.TXT" FOR INPUT AS #1
40 PRINT "NOT REACHED"
