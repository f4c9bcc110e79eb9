// Weak stand-ins for PM functions that the Fortran-callable entry points
// forward to and that the library does not provide yet. Each answers 2029
// (PMERR_NOT_SUPPORTED) and is hidden, so it is never exported. The real
// function replaces its stand-in at link time; delete the stand-in together
// with adding the real function: a hidden weak definition linked beside the
// real one would hide the real one's export from the shared library.
#include "pemlo.h"

#define PM_FORTRAN_TARGET_STANDIN extern "C" __attribute__((weak, visibility("hidden")))

// Model files: solution reports,
// infeasibility and unboundedness reports, instruction-list model files.
PM_FORTRAN_TARGET_STANDIN int PMwriteSolution(pPMmodel, const char*) {
  return PMERR_NOT_SUPPORTED;
}
PM_FORTRAN_TARGET_STANDIN int PMreadMPIFile(pPMmodel, const char*) {
  return PMERR_NOT_SUPPORTED;
}

// The mixed-integer and the global solver.
PM_FORTRAN_TARGET_STANDIN int PMsolveMIP(pPMmodel, int*) { return PMERR_NOT_SUPPORTED; }
PM_FORTRAN_TARGET_STANDIN int PMsolveGOP(pPMmodel, int*) { return PMERR_NOT_SUPPORTED; }

// Implied bounds, infeasibility and unboundedness analysis.
PM_FORTRAN_TARGET_STANDIN int PMgetBestBounds(pPMmodel, double*, double*) {
  return PMERR_NOT_SUPPORTED;
}

// Evaluation of a loaded model at a point, and of instruction code.
PM_FORTRAN_TARGET_STANDIN int PMcalcObjFunc(pPMmodel, double*, double*) {
  return PMERR_NOT_SUPPORTED;
}
PM_FORTRAN_TARGET_STANDIN int PMcalcConFunc(pPMmodel, int, double*, double*) {
  return PMERR_NOT_SUPPORTED;
}
PM_FORTRAN_TARGET_STANDIN int PMcalcObjGrad(pPMmodel, double*, int, int*, double*) {
  return PMERR_NOT_SUPPORTED;
}
PM_FORTRAN_TARGET_STANDIN int PMcalcConGrad(pPMmodel, int, double*, int, int*, double*) {
  return PMERR_NOT_SUPPORTED;
}
