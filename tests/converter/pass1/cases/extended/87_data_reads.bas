10 REM READ without DATA, RESTORE n to a line the program lacks and to a line before any DATA
20 RESTORE 500
30 READ A, B$
40 RESTORE
50 RESTORE 20: READ C
