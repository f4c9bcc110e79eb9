// PM functions that the Fortran-callable entry points forward to and that
// the public header does not declare yet: file readers and writers, the MIP
// and global solves, implied bounds, infeasibility analysis and the
// evaluation services. Until a function is built, a weak stand-in in
// fortran_target_standins.cpp answers 2029; the real function's prototype
// goes to pemlo.h and its line here goes.
#pragma once

#include "pemlo.h"

extern "C" {

int PMwriteSolution(pPMmodel pModel, const char* pszFilename);
int PMreadMPIFile(pPMmodel pModel, const char* pszFilename);

int PMsolveMIP(pPMmodel pModel, int* pnMIPSolStatus);
int PMsolveGOP(pPMmodel pModel, int* pnGOPSolStatus);

int PMgetBestBounds(pPMmodel pModel, double* padBestL, double* padBestU);


int PMcalcObjFunc(pPMmodel pModel, double* padPrimal, double* pdObjval);
int PMcalcConFunc(pPMmodel pModel, int iRow, double* padPrimal, double* padSlacks);
int PMcalcObjGrad(pPMmodel pModel, double* padPrimal, int nParList, int* paiParList,
                  double* padParGrad);
int PMcalcConGrad(pPMmodel pModel, int iRow, double* padPrimal, int nParList, int* paiParList,
                  double* padParGrad);

}  // extern "C"
