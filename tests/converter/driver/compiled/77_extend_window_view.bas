10 SCREEN 1
20 ' a viewport with its fill and border, world coordinates with y upward
30 VIEW (20,30)-(149,129),1,2:WINDOW (-10,-10)-(10,10)
40 LINE (-10,-10)-(10,10),3:LINE (-10,10)-(10,-10),3
50 PSET (3,7),3:PSET STEP(1,-1),2:LINE (-8,-2)-(-4,-6),3,B:PAINT (-6,-4),2,3
60 ' VIEW SCREEN keeps screen coordinates; WINDOW SCREEN has y downward
70 VIEW (170,30)-(299,129),0,3:WINDOW SCREEN (0,0)-(100,50)
80 LINE (0,0)-(100,50),1:LINE (50,0)-(50,50),2:PSET (25,40),3:DRAW "R20 U20"
90 VIEW SCREEN (160,135)-(310,145):WINDOW:PSET (150,140),3:LINE -(330,140),2:LINE (150,143)-(330,143),3
100 ' CLS clears the viewport alone; relative coordinates clip at its edges
110 VIEW (10,150)-(100,190),2:CLS:CIRCLE (45,20),30,3,0,3.1416:LINE (0,5)-(200,5),1
120 VIEW (200,150)-(300,190),3,1:CLS 1:LINE (-5,-5)-(50,50),2,BF
130 VIEW:PSET STEP(0,0),3
