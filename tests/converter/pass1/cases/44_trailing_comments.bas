10 A=1 'set A
20 PRINT A 'show it
30 GOTO 10 ' again
40 IF A THEN 10 'jump
50 IF A THEN PRINT A 'inside ELSE PRINT B
60 END 'done
