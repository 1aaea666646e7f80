10 A=B+C*D
20 A=(B)
30 A=B-C/D*E+F
40 A=(B+C)*D
