NAME free_lp
OBJSENSE
    MAX
ROWS
 N  cost
 L  lim1
 G  lim2
 E  eq
COLUMNS
    x  cost  1  lim1  1
    x  lim2  1
    y  cost  2  eq  -1
RHS
    RHS  cost  -3.5
    RHS  lim1  4  lim2  1
RANGES
    RNG  lim1  2.5
    RNG  eq  -2
BOUNDS
 UP BND  x  4
 MI BND  y
ENDATA
