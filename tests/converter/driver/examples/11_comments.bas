10 REM a comment
20 A=1:' set A
30 REMARK too
