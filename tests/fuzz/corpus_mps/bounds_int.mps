NAME bounds
ROWS
 N obj
 L r
COLUMNS
    M1 'MARKER' 'INTORG'
    a obj 1 r 1
    M2 'MARKER' 'INTEND'
    b obj 1 r 1
    c obj 1 r 1
RHS
BOUNDS
 UP B a -5
 LI B a 2.5
 UI B b 7.2
 SC B c 5
 LO B c 2
 BV B d
 FX B e 3
 PL B b
ENDATA
