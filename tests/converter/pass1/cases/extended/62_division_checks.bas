10 REM divisors that need no test: constants other than 0 (for \ and MOD ones that do not round to 0)
20 A=B/2:A=B/-2.5:A=B/1E3:A=B/&H10:A=B/1234567.5:A=B\.5:A=B MOD -1
30 REM divisors tested for 0
40 A=B/C:A=B/0:A=B/1E-10:A=B/&H0:A=B\.4:A=B MOD -.4:A=B/(C+1)
