NAME qc
ROWS
 N obj 1 1.0 0.1 0.01
 N obj2 2 0.5 0 0 -1
 L c1
COLUMNS
    M1 'MARKER' 'INTORG'
    x obj 1 c1 1
    M2 'MARKER' 'INTEND'
    y obj2 1 c1 1
    z obj 1 c1 1
QUADOBJ
    y y 2
    z y 1
QSECTION c1
    z z 4
RHS
    rhs c1 4
BOUNDS
 BV B x
INDICATORS
 IF c1 x 1
CSECTION k1 0.0 QUAD
    y
    z
CSECTION k2 2.5 PPOW
    w1
    w2
    w3
ENDATA
