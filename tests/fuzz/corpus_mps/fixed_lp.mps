NAME          FIXED
ROWS
 N  COST
 L  LIM1
 G  LIM2
COLUMNS
    X1        COST               1.5   LIM1                -2
    X2        LIM2                 1
RHS
    RHS       LIM1                 4   LIM2                 1
BOUNDS
 UP BND       X1                  10
 FR BND       X2
ENDATA
