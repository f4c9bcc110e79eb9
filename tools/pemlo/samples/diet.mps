* Diet problem: the cheapest daily menu of nine foods that meets ten
* nutrient limits. Written for libpemlo64 as its sample model.
NAME          DIET
ROWS
 N  COST
 G  CAL
 G  PROT
 L  FAT
 G  CALC
 G  IRON
 G  VITC
 L  SODIUM
 G  FIBER
 E  CARB
 L  SERV
COLUMNS
    BREAD     COST               0.3   CAL                 80
    BREAD     PROT                 3   FAT                  1
    BREAD     CALC                30   IRON                 1
    BREAD     SODIUM             150   FIBER                2
    BREAD     CARB                15   SERV                 1
    MILK      COST              0.25   CAL                120
    MILK      PROT                 8   FAT                  5
    MILK      CALC               300   IRON               0.1
    MILK      VITC                 2   SODIUM             100
    MILK      CARB                12   SERV                 1
    CHEESE    COST               0.5   CAL                110
    CHEESE    PROT                 7   FAT                  9
    CHEESE    CALC               200   IRON               0.2
    CHEESE    SODIUM             180   CARB                 1
    CHEESE    SERV                 1
    POTATO    COST               0.2   CAL                160
    POTATO    PROT                 4   FAT                0.2
    POTATO    CALC                20   IRON               1.8
    POTATO    VITC                30   SODIUM              10
    POTATO    FIBER                4   CARB                37
    POTATO    SERV                 1
    FISH      COST               1.2   CAL                180
    FISH      PROT                25   FAT                  8
    FISH      CALC                30   IRON                 1
    FISH      SODIUM              80   SERV                 1
    YOGURT    COST              0.45   CAL                150
    YOGURT    PROT                12   FAT                  4
    YOGURT    CALC               400   IRON               0.2
    YOGURT    VITC                 2   SODIUM             160
    YOGURT    CARB                17   SERV                 1
    BEANS     COST              0.35   CAL                230
    BEANS     PROT                15   FAT                  1
    BEANS     CALC                70   IRON                 4
    BEANS     VITC                 2   SODIUM             400
    BEANS     FIBER               15   CARB                40
    BEANS     SERV                 1
    RICE      COST              0.15   CAL                200
    RICE      PROT                 4   FAT                0.5
    RICE      CALC                20   IRON                 2
    RICE      SODIUM               5   FIBER                1
    RICE      CARB                45   SERV                 1
    ORANGE    COST               0.4   CAL                 60
    ORANGE    PROT                 1   FAT                0.2
    ORANGE    CALC                50   IRON               0.1
    ORANGE    VITC                70   FIBER                3
    ORANGE    CARB                15   SERV                 1
RHS
    RHS       CAL               2000   PROT                60
    RHS       FAT                 70   CALC              1000
    RHS       IRON                15   VITC                75
    RHS       SODIUM            2300   FIBER               28
    RHS       CARB               300   SERV                20
RANGES
    RNG       CAL                600
    RNG       FAT                 40
    RNG       CARB               -75
BOUNDS
 UP BND       MILK                 4
 LO BND       BREAD                1
 UP BND       FISH                 2
 UP BND       CHEESE               3
ENDATA
