Maximize
 obj: 2 x + 3 y
Subject To
 c1: x + y <= 4
 x - y >= -2
Bounds
 x <= 3
 -inf <= y <= +inf
Generals
 y
Binaries
 x
End
