10 REM a remark
20 ' another
30 X=&H1F+&O17-1.5E3
40 DEFINT I-N
50 PRINT "unclosed
60 Å˛ X=1:::
