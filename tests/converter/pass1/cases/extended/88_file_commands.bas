10 REM File commands without a trap stop at a failure; NAME onto a file that exists
20 MKDIR "SUB": CHDIR "SUB": CHDIR ".."
30 NAME "A.TXT" AS "B.TXT"
40 KILL "B.TXT": RMDIR "SUB"
