; Standard hatch patterns of the program, in millimetres.
;
; Each pattern is a header line "*NAME,description" followed by one line per family of parallel lines:
;   angle in degrees, origin x, origin y, shift along the line, spacing between lines[, dashes]
; A positive dash length is drawn, a negative one is a gap, 0 is a dot; at most 6 dashes a line.
; A pattern ends at the next header or at an empty line. Lines beginning with ';' are comments.
;
*LINE,Parallel horizontal lines
0, 0,0, 0,3.175
*VLINE,Parallel vertical lines
90, 0,0, 0,3.175
*DIAG,Diagonal lines at 45 degrees (general section)
45, 0,0, 0,3.175
*DIAG2,Diagonal lines at 135 degrees
135, 0,0, 0,3.175
*DIAGW,Widely spaced diagonal lines
45, 0,0, 0,6.35
*DASH,Dashed horizontal lines
0, 0,0, 3.175,3.175, 3.175,-3.175
*NET,Horizontal and vertical grid
0, 0,0, 0,3.175
90, 0,0, 0,3.175
*NET45,Diagonal grid (crosshatch)
45, 0,0, 0,3.175
135, 0,0, 0,3.175
*CROSS,Rows of small crosses
0, 0,0, 0,6, 3,-3
90, 1.5,-1.5, 0,6, 3,-3
*BRICK,Brick or masonry courses
0, 0,0, 0,6.35
90, 0,0, 6.35,6.35, 6.35,-6.35
*BRICK2,Bricks in stretcher bond, large
0, 0,0, 0,12.7
90, 0,0, 12.7,12.7, 12.7,-12.7
*SQUARE,Small squares
0, 0,0, 0,3.175, 3.175,-3.175
90, 0,0, 0,3.175, 3.175,-3.175
*DOTS,A series of dots
0, 0,0, 0.79375,1.5875, 0,-1.5875
*DOTS2,Widely spaced dots
0, 0,0, 1.5875,3.175, 0,-3.175
*STEEL,Steel section (double diagonal lines)
45, 0,0, 0,3.175
45, 0,1.5875, 0,3.175
*EARTH,Earth
0, 0,0, 6.35,6.35, 6.35,-6.35
0, 0,2.38125, 6.35,6.35, 6.35,-6.35
0, 0,4.7625, 6.35,6.35, 6.35,-6.35
90, 0.79375,5.55625, 6.35,6.35, 6.35,-6.35
90, 3.175,5.55625, 6.35,6.35, 6.35,-6.35
90, 5.55625,5.55625, 6.35,6.35, 6.35,-6.35
