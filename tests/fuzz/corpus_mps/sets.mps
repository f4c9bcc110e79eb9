NAME sets
ROWS
 N obj
 L r
COLUMNS
 S1 SOS1 'MARKER' 'SOSORG'
    a obj 1 r 1
    b obj 1 r 1
    SOS1 'MARKER' 'SOSEND'
 S2 SOS2 'MARKER' 'SOSORG'
    c obj 1 r 1
    d obj 1 r 1
    SOS2 'MARKER' 'SOSEND'
RHS
    rhs r 1
ENDATA
