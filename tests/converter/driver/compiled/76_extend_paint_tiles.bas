10 SCREEN 1
20 ' tiles of 4 pixels a byte: around a hole, and up to a line of the tile's own colours
30 LINE (10,10)-(150,90),3,B:CIRCLE (80,50),30,3
40 PAINT (20,20),CHR$(&H1B)+CHR$(&HE4)+CHR$(&H55),3
50 LINE (170,10)-(310,90),2,B:LINE (170,10)-(310,90),2
60 PAINT (250,30),CHR$(&HAA)+CHR$(&H55),2
70 PAINT (200,80),CHR$(&HFF)+CHR$(&H3C)+CHR$(&HF),2
80 ' a tile over a part already painted with it, and with a background slice
90 LINE (10,110)-(150,190),1,B:LINE (80,110)-(80,190),1
100 PAINT (50,150),CHR$(&H80)+CHR$(&H8),1:PAINT (120,150),CHR$(&H80)+CHR$(&H8),1
110 LINE (170,110)-(310,190),3,B:LINE (171,111)-(309,189),2,BF
120 PAINT (240,150),CHR$(&H55)+CHR$(&HAA),3,CHR$(&HAA)
130 PAINT (5,195),"",3
