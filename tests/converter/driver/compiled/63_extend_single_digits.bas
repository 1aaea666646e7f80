10 REM single precision where a decimal holds its 7 digits: sums, interest, quotients, large numbers
20 S=0: FOR I=1 TO 10: S=S+.1: NEXT: T=0: FOR I=1 TO 100: T=T+.1: NEXT: PRINT S; T
30 P=100: FOR Y=1 TO 5: P=P+P*.1: NEXT: PRINT P
40 P=1000: FOR M=1 TO 12: P=P*(1+.06/12): NEXT: PRINT P
50 PRINT 1170/7; 100/8; 12345.67+.01; 1E6*3.5; 10/4; 7/16; .1+.2; 1-.9; 25.5*4.2
60 PRINT 10000/7; 99.99*3; 1234567*8; 2^20; 2^30; 1E+10; -4.5E+8; 123456.7*1000
