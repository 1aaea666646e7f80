10 REM ^ before a minus sign, and fractional exponents through LOG and EXP
20 PRINT -2^2; 3*-2^2; -2^2^3; (-2)^2; -(2)^2; 2^3^2; 2^-1; -2^-2
30 PRINT 81^.25; 4^.5; 1000^.5; 12345^.5; 2^10.5; 100^-.5; 0^.5; 1.5^2
40 E=.5: X=2: PRINT 9^E; 16^-E; X^(E*21); (-3)^(E*4); -X^E*0
