10 SCREEN 2
20 ' arcs from a start to an end angle, through 0 when the start is larger
30 CIRCLE (60,40),50,1,0,1.5708:CIRCLE (180,40),50,1,5,1:CIRCLE (300,40),50,1,.5,2
40 CIRCLE (420,40),30,1,3,3.5:CIRCLE (540,40),30,1,1.5708,3.1416
50 ' a negative angle draws the radius line to its end; aspects below and above 1
60 CIRCLE (60,120),50,1,-.5,-2:CIRCLE (180,120),50,1,-1,3:CIRCLE (300,120),50,1,4,-5.5
70 CIRCLE (420,120),30,1,-1.5708,-4.7124:CIRCLE (540,120),25,1,-4.5,-1.8,.5
80 CIRCLE (100,175),20,1,.78,2.35,1:CIRCLE (250,175),20,1,3.9,5.5,2:CIRCLE (400,175),30,1,,3
90 CIRCLE (540,175),30,1,2:PSET STEP(0,0),0
100 CIRCLE (320,100),10,1,7
