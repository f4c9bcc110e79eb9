// The table of an installed outside solver: the driver's relay functions in
// their fixed slot positions, the solver type and the driver's handle. One
// record at most per environment, owned by it.
#pragma once

#include "pemlo.h"

// Slot shapes (what each slot receives; see PMinstalExternalSolver).
using PMxsDeleteEnv = int (*)(void** handle);
using PMxsCreateModel = void* (*)(pPMmodel model, void* handle, int* error);
using PMxsDeleteModel = int (*)(void** xmodel);
using PMxsLoadLPData = int (*)(pPMmodel model, void* xmodel, int nCons, int nVars, int objSense,
                               double objConst, double* obj, double* rhs, char* senses,
                               int nnz, int* starts, int* lengths, double* values,
                               int* rowIndices, double* lower, double* upper);
using PMxsGeneric = int (*)();  // optional slots whose shape the calling operation fixes
using PMxsLoadBasis = int (*)(pPMmodel model, void* xmodel, int* colStatus, int* rowStatus);
using PMxsSetIntParameter = int (*)(pPMmodel model, void* xmodel, int id, int value);
using PMxsSetDouParameter = int (*)(pPMmodel model, void* xmodel, int id, double value);
using PMxsOptimize = int (*)(pPMmodel model, void* xmodel, int method, int* status);
using PMxsGetInfo = int (*)(pPMmodel model, void* xmodel, int key, void* result);
using PMxsSetEnvExitFunc = int (*)(pPMenv env, void* handle, PMenvExitFunc exit_function,
                                   void* user_data);

// Field order is the slot order.
struct ExternalSolverRecord {
  PMxsDeleteEnv deleteEnv;                 // 0
  PMxsCreateModel createModel;             // 1
  PMxsDeleteModel deleteModel;             // 2
  PMxsLoadLPData loadLPData;               // 3
  PMxsGeneric modifyLowerBounds;           // 4
  PMxsGeneric modifyUpperBounds;           // 5
  PMxsGeneric modifyRHS;                   // 6
  PMxsGeneric modifyAj;                    // 7
  PMxsGeneric deleteAj;                    // 8
  PMxsGeneric modifyObjective;             // 9
  PMxsGeneric modifyObjConstant;           // 10
  PMxsGeneric modifyConstraintType;        // 11
  PMxsGeneric addConstraints;              // 12
  PMxsGeneric addVariables;                // 13
  PMxsGeneric deleteConstraints;           // 14
  PMxsGeneric deleteVariables;             // 15
  PMxsLoadBasis loadBasis;                 // 16
  PMxsSetIntParameter setModelIntParameter;  // 17
  PMxsSetDouParameter setModelDouParameter;  // 18
  PMxsOptimize optimize;                   // 19
  PMxsGeneric doBTRAN;                     // 20
  PMxsGeneric doDenseBTRAN;                // 21
  PMxsGeneric doFTRAN;                     // 22
  PMxsGeneric doDenseFTRAN;                // 23
  PMxsGeneric setProbAllocSizes;           // 24
  PMxsGeneric addEmptySpacesAcolumns;      // 25
  PMxsSetEnvExitFunc setEnvExitFunc;       // 26
  PMxsGeneric setCallback;                 // 27
  PMxsGeneric setLOGfunc;                  // 28
  PMxsGeneric getSolution2;                // 29
  PMxsGetInfo getInfo;                     // 30
  PMxsGeneric solveMIP;                    // 31
  PMxsGeneric reserved;                    // 32, always empty
  PMxsGeneric loadVarType;                 // 33
  PMxsGeneric loadMIPVarStartPoint;        // 34, stored by drivers after installation
  PMxsGeneric setMIPCallback;              // 35, stored by drivers after installation
  int type;                                // 36
  void* handle;                            // 37
};

namespace pm {

// The environment's installed table, or NULL.
ExternalSolverRecord* env_external_solver(EnvRecord* env);
// Releases the environment's table without touching its models (the end of
// an environment's deletion, after every model is gone).
void release_external_solver(EnvRecord* env);

// Tells an installed outside solver the environment's current exit function
// (its setEnvExitFunc slot, when present); PMsetEnvExitFunc calls it after
// storing a new function.
void xsolver_exit_func_changed(EnvRecord* env);

}  // namespace pm
