10 REM a comment: A=1
20 REMARKABLE
30 REMX=5
40 'apostrophe
50 A=1:REM then
60 ' two  blanks
70 rem lower
