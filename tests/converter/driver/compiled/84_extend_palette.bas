10 ' PALETTE in SCREEN 7: sixteen bars; attributes 8 to 11 from an array
20 ' with USING (-1 leaves attribute 10), then attribute 1 shown red and
30 ' 2 in colour 14, COLOR's background blue (attribute 0's colour), then
35 ' an attribute out of range
40 SCREEN 7:FOR C=0 TO 15:LINE (C*20,0)-(C*20+19,199),C,BF:NEXT
50 DIM P%(15):FOR I=0 TO 15:P%(I)=I:NEXT:P%(8)=0:P%(9)=1:P%(10)=-1:P%(11)=2
60 PALETTE USING P%(0)
70 PALETTE 1,4:PALETTE 2,14
75 COLOR 15,1
80 PALETTE 16,1
