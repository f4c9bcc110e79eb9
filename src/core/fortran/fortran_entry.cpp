// Forwarders of the Fortran-callable entry points (see fortran_entry.h). They
// add no checks of their own: whatever the PM function reports is returned.
#include "core/fortran/fortran_entry.h"

#include "core/fortran/fortran_targets.h"

extern "C" PM_API pPMenv pmcreateenv_(int* pnErrorcode, const char* szText) {
  return PMcreateEnv(pnErrorcode, szText);
}

extern "C" PM_API int pmdeleteenv_(pPMenv* pEnv) { return PMdeleteEnv(pEnv); }

extern "C" PM_API pPMmodel pmcreatemodel_(pPMenv* pEnv, int* pnErrorcode) {
  return PMcreateModel(*pEnv, pnErrorcode);
}

extern "C" PM_API int pmdeletemodel_(pPMmodel* pModel) { return PMdeleteModel(pModel); }

extern "C" PM_API void pmgetversioninfo_(char* pachVernum, char* pachBuildDate) {
  PMgetVersionInfo(pachVernum, pachBuildDate);
}

extern "C" PM_API int pmreadmpsfile_(pPMmodel* pModel, const char* pszFilename, int* nType) {
  return PMreadMPSFile(*pModel, pszFilename, *nType);
}

extern "C" PM_API int pmwritempsfile_(pPMmodel* pModel, const char* pszFilename, int* nFormat) {
  return PMwriteMPSFile(*pModel, pszFilename, *nFormat);
}

extern "C" PM_API int pmreadpemlofile_(pPMmodel* pModel, const char* pszFilename) {
  return PMreadPEMLOFile(*pModel, pszFilename);
}

extern "C" PM_API int pmwritepemlofile_(pPMmodel* pModel, const char* pszFilename) {
  return PMwritePEMLOFile(*pModel, pszFilename);
}

extern "C" PM_API int pmwritequarvfile_(pPMmodel* pModel, const char* pszFilename) {
  return PMwriteQUARVFile(*pModel, pszFilename);
}

extern "C" PM_API int pmwritedualmpsfile_(pPMmodel* pModel, const char* pszFilename, int* nFormat,
                                          int* nSense) {
  return PMwriteDualMPSFile(*pModel, pszFilename, *nFormat, *nSense);
}

extern "C" PM_API int pmwritedualpemlofile_(pPMmodel* pModel, const char* pszFilename,
                                            int* nObjSense) {
  return PMwriteDualPEMLOFile(*pModel, pszFilename, *nObjSense);
}

extern "C" PM_API int pmwritesolution_(pPMmodel* pModel, const char* pszFilename) {
  return PMwriteSolution(*pModel, pszFilename);
}

extern "C" PM_API int pmwriteiis_(pPMmodel* pModel, const char* pszFilename) {
  return PMwriteIIS(*pModel, pszFilename);
}

extern "C" PM_API int pmwriteius_(pPMmodel* pModel, const char* pszFilename) {
  return PMwriteIUS(*pModel, pszFilename);
}

extern "C" PM_API int pmreadmpifile_(pPMmodel* pModel, const char* pszFilename) {
  return PMreadMPIFile(*pModel, pszFilename);
}

extern "C" PM_API int pmgeterrormessage_(pPMenv* pEnv, int* nErrorCode, char* pachMessage) {
  return PMgetErrorMessage(*pEnv, *nErrorCode, pachMessage);
}

extern "C" PM_API int pmgetfileerror_(pPMmodel* pModel, int* pnLine, char* pachMessage) {
  return PMgetFileError(*pModel, pnLine, pachMessage);
}

extern "C" PM_API int pmgeterrorrowindex_(pPMmodel* pModel, int* piRow) {
  return PMgetErrorRowIndex(*pModel, piRow);
}

extern "C" PM_API int pmsetmodeldouparameter_(pPMmodel* pModel, int* nParameter, double* dValue) {
  return PMsetModelDouParameter(*pModel, *nParameter, *dValue);
}

extern "C" PM_API int pmgetmodeldouparameter_(pPMmodel* pModel, int* nParameter, double* pdValue) {
  return PMgetModelDouParameter(*pModel, *nParameter, pdValue);
}

extern "C" PM_API int pmsetmodelintparameter_(pPMmodel* pModel, int* nParameter, int* nValue) {
  return PMsetModelIntParameter(*pModel, *nParameter, *nValue);
}

extern "C" PM_API int pmgetmodelintparameter_(pPMmodel* pModel, int* nParameter, int* pnValue) {
  return PMgetModelIntParameter(*pModel, *nParameter, pnValue);
}

extern "C" PM_API int pmsetenvdouparameter_(pPMenv* pEnv, int* nParameter, double* dValue) {
  return PMsetEnvDouParameter(*pEnv, *nParameter, *dValue);
}

extern "C" PM_API int pmgetenvdouparameter_(pPMenv* pEnv, int* nParameter, double* pdValue) {
  return PMgetEnvDouParameter(*pEnv, *nParameter, pdValue);
}

extern "C" PM_API int pmsetenvintparameter_(pPMenv* pEnv, int* nParameter, int* nValue) {
  return PMsetEnvIntParameter(*pEnv, *nParameter, *nValue);
}

extern "C" PM_API int pmgetenvintparameter_(pPMenv* pEnv, int* nParameter, int* pnValue) {
  return PMgetEnvIntParameter(*pEnv, *nParameter, pnValue);
}

extern "C" PM_API int pmloadlpdata_(pPMmodel* pModel, int* nCons, int* nVars, int* nObjSense,
                                    double* dObjConst, const double* padC, const double* padB,
                                    const char* pszConTypes, int* nAnnz, const int* paiAcols,
                                    const int* pacAcols, const double* padAcoef,
                                    const int* paiArows, const double* padL, const double* padU) {
  return PMloadLPData(*pModel, *nCons, *nVars, *nObjSense, *dObjConst, padC, padB, pszConTypes,
                      *nAnnz, paiAcols, pacAcols, padAcoef, paiArows, padL, padU);
}

extern "C" PM_API int pmloadqcdata_(pPMmodel* pModel, int* nQCnnz, const int* paiQCrows,
                                    const int* paiQCcols1, const int* paiQCcols2,
                                    const double* padQCcoef) {
  return PMloadQCData(*pModel, *nQCnnz, paiQCrows, paiQCcols1, paiQCcols2, padQCcoef);
}

extern "C" PM_API int pmloadvartype_(pPMmodel* pModel, const char* pachVarTypes) {
  return PMloadVarType(*pModel, pachVarTypes);
}

extern "C" PM_API int pmloadnamedata_(pPMmodel* pModel, const char* pszTitle,
                                      const char* pszObjName, const char* pszRhsName,
                                      const char* pszRngName, const char* pszBndName,
                                      char** paszConNames, char** paszVarNames) {
  return PMloadNameData(*pModel, pszTitle, pszObjName, pszRhsName, pszRngName, pszBndName,
                        paszConNames, paszVarNames, nullptr);
}

extern "C" PM_API int pmloadnlpdata_(pPMmodel* pModel, const int* paiNLPcols, const int* pacNLPcols,
                                     const double* padNLPcoef, const int* paiNLProws, int* nNLPobj,
                                     const int* paiNLPobj, const double* padNLPobj) {
  return PMloadNLPData(*pModel, paiNLPcols, pacNLPcols, padNLPcoef, paiNLProws, *nNLPobj, paiNLPobj,
                       padNLPobj);
}

extern "C" PM_API int pmloadinstruct_(pPMmodel* pModel, int* nCons, int* nObjs, int* nVars,
                                      int* nNumbers, const int* panObjSense, const char* pszConType,
                                      const char* pszVarType, const int* panInstruct,
                                      int* nInstruct, const int* paiVars, const double* padNumVal,
                                      const double* padVarVal, const int* paiObjBeg,
                                      const int* panObjLen, const int* paiConBeg,
                                      const int* panConLen, const double* padLB,
                                      const double* padUB) {
  return PMloadInstruct(*pModel, *nCons, *nObjs, *nVars, *nNumbers, panObjSense, pszConType,
                        pszVarType, panInstruct, *nInstruct, paiVars, padNumVal, padVarVal,
                        paiObjBeg, panObjLen, paiConBeg, panConLen, padLB, padUB);
}

extern "C" PM_API int pmloadbasis_(pPMmodel* pModel, const int* panCstatus, const int* panRstatus) {
  return PMloadBasis(*pModel, panCstatus, panRstatus);
}

extern "C" PM_API int pmloadvarpriorities_(pPMmodel* pModel, const int* panCprior) {
  return PMloadVarPriorities(*pModel, panCprior);
}

extern "C" PM_API int pmreadvarpriorities_(pPMmodel* pModel, const char* pszFname) {
  return PMreadVarPriorities(*pModel, pszFname);
}

extern "C" PM_API int pmloadvarstartpoint_(pPMmodel* pModel, const double* padPrimal) {
  return PMloadVarStartPoint(*pModel, padPrimal);
}

extern "C" PM_API int pmreadvarstartpoint_(pPMmodel* pModel, const char* pszFname) {
  return PMreadVarStartPoint(*pModel, pszFname);
}

extern "C" PM_API int pmloadblockstructure_(pPMmodel* pModel, int* nBlock, const int* panRblock,
                                            const int* panCblock, int* nType) {
  return PMloadBlockStructure(*pModel, *nBlock, panRblock, panCblock, *nType);
}

extern "C" PM_API int pmoptimize_(pPMmodel* pModel, int* nMethod, int* pnStatus) {
  return PMoptimize(*pModel, *nMethod, pnStatus);
}

extern "C" PM_API int pmsolvemip_(pPMmodel* pModel, int* pnMIPSolStatus) {
  return PMsolveMIP(*pModel, pnMIPSolStatus);
}

extern "C" PM_API int pmsolvegop_(pPMmodel* pModel, int* pnGOPSolStatus) {
  return PMsolveGOP(*pModel, pnGOPSolStatus);
}

extern "C" PM_API int pmgetinfo_(pPMmodel* pModel, int* nKey, void* pResult) {
  return PMgetInfo(*pModel, *nKey, pResult);
}

extern "C" PM_API int pmgetprimalsolution_(pPMmodel* pModel, double* padX) {
  return PMgetPrimalSolution(*pModel, padX);
}

extern "C" PM_API int pmgetdualsolution_(pPMmodel* pModel, double* padY) {
  return PMgetDualSolution(*pModel, padY);
}

extern "C" PM_API int pmgetreducedcosts_(pPMmodel* pModel, double* padD) {
  return PMgetReducedCosts(*pModel, padD);
}

extern "C" PM_API int pmgetslacks_(pPMmodel* pModel, double* padS) {
  return PMgetSlacks(*pModel, padS);
}

extern "C" PM_API int pmgetbasis_(pPMmodel* pModel, int* panCstatus, int* panRstatus) {
  return PMgetBasis(*pModel, panCstatus, panRstatus);
}

extern "C" PM_API int pmgetmipprimalsolution_(pPMmodel* pModel, double* padX) {
  return PMgetMIPPrimalSolution(*pModel, padX);
}

extern "C" PM_API int pmgetmipdualsolution_(pPMmodel* pModel, double* padY) {
  return PMgetMIPDualSolution(*pModel, padY);
}

extern "C" PM_API int pmgetmipreducedcosts_(pPMmodel* pModel, double* padD) {
  return PMgetMIPReducedCosts(*pModel, padD);
}

extern "C" PM_API int pmgetmipslacks_(pPMmodel* pModel, double* padS) {
  return PMgetMIPSlacks(*pModel, padS);
}

extern "C" PM_API int pmgetmipbasis_(pPMmodel* pModel, int* panCstatus, int* panRstatus) {
  return PMgetMIPBasis(*pModel, panCstatus, panRstatus);
}

extern "C" PM_API int pmgetlpdata_(pPMmodel* pModel, int* pnObjSense, double* pdObjConst,
                                   double* padC, double* padB, char* pachConTypes, int* paiAcols,
                                   int* pacAcols, double* padAcoef, int* paiArows, double* padL,
                                   double* padU) {
  return PMgetLPData(*pModel, pnObjSense, pdObjConst, padC, padB, pachConTypes, paiAcols, pacAcols,
                     padAcoef, paiArows, padL, padU);
}

extern "C" PM_API int pmgetqcdata_(pPMmodel* pModel, int* paiQCrows, int* paiQCcols1,
                                   int* paiQCcols2, double* padQCcoef) {
  return PMgetQCData(*pModel, paiQCrows, paiQCcols1, paiQCcols2, padQCcoef);
}

extern "C" PM_API int pmgetqcdatai_(pPMmodel* pModel, int* iCon, int* pnQCnnz, int* paiQCcols1,
                                    int* paiQCcols2, double* padQCcoef) {
  return PMgetQCDatai(*pModel, *iCon, pnQCnnz, paiQCcols1, paiQCcols2, padQCcoef);
}

extern "C" PM_API int pmgetvartype_(pPMmodel* pModel, char* pachVarTypes) {
  return PMgetVarType(*pModel, pachVarTypes);
}

extern "C" PM_API int pmgetvarstartpoint_(pPMmodel* pModel, double* padPrimal) {
  return PMgetVarStartPoint(*pModel, padPrimal);
}

extern "C" PM_API int pmgetnamedata_(pPMmodel* pModel, char* pszTitle, char* pszObjName,
                                     char* pszRhsName, char* pszRngName, char* pszBndname,
                                     char** paszConNames, char* pachConNames, char** paszVarNames,
                                     char* pachVarNames) {
  return PMgetNameData(*pModel, pszTitle, pszObjName, pszRhsName, pszRngName, pszBndname,
                       paszConNames, pachConNames, paszVarNames, pachVarNames);
}

extern "C" PM_API int pmgetlpvariabledataj_(pPMmodel* pModel, int* j, char* pchVarType, double* pdC,
                                            double* pdL, double* pdU, int* pnAnnz, int* paiArows,
                                            double* padAcoef) {
  return PMgetLPVariableDataj(*pModel, *j, pchVarType, pdC, pdL, pdU, pnAnnz, paiArows, padAcoef);
}

extern "C" PM_API int pmgetvariablenamej_(pPMmodel* pModel, int* j, char* pachName) {
  return PMgetVariableNamej(*pModel, *j, pachName);
}

extern "C" PM_API int pmgetvariableindex_(pPMmodel* pModel, const char* pszName, int* pnIndex) {
  return PMgetVariableIndex(*pModel, pszName, pnIndex);
}

extern "C" PM_API int pmgetconstraintnamei_(pPMmodel* pModel, int* i, char* pachName) {
  return PMgetConstraintNamei(*pModel, *i, pachName);
}

extern "C" PM_API int pmgetconstraintindex_(pPMmodel* pModel, const char* pszName, int* pnIndex) {
  return PMgetConstraintIndex(*pModel, pszName, pnIndex);
}

extern "C" PM_API int pmgetconstraintdatai_(pPMmodel* pModel, int* i, char* pchConType,
                                            char* pchIsNlp, double* pdB) {
  return PMgetConstraintDatai(*pModel, *i, pchConType, pchIsNlp, pdB);
}

extern "C" PM_API int pmgetlpconstraintdatai_(pPMmodel* pModel, int* i, char* pchConType,
                                              double* pdB, int* pnNnz, int* paiVar,
                                              double* padAcoef) {
  return PMgetLPConstraintDatai(*pModel, *i, pchConType, pdB, pnNnz, paiVar, padAcoef);
}

extern "C" PM_API int pmgetnlpdata_(pPMmodel* pModel, int* paiNLPcols, int* pacNLPcols,
                                    double* padNLPcoef, int* paiNLProws, int* pnNLPobj,
                                    int* paiNLPobj, double* padNLPobj, char* pachNLPConTypes) {
  return PMgetNLPData(*pModel, paiNLPcols, pacNLPcols, padNLPcoef, paiNLProws, pnNLPobj, paiNLPobj,
                      padNLPobj, pachNLPConTypes);
}

extern "C" PM_API int pmgetnlpconstraintdatai_(pPMmodel* pModel, int* i, int* pnNnz, int* paiVar,
                                               double* padAcoef) {
  return PMgetNLPConstraintDatai(*pModel, *i, pnNnz, paiVar, padAcoef);
}

extern "C" PM_API int pmgetnlpvariabledataj_(pPMmodel* pModel, int* j, int* pnNnz, int* paiRows,
                                             double* padAcoef) {
  return PMgetNLPVariableDataj(*pModel, *j, pnNnz, paiRows, padAcoef);
}

extern "C" PM_API int pmgetnlpobjectivedata_(pPMmodel* pModel, int* pnObjnnz, int* paiObjvar,
                                             double* padObjcoef) {
  return PMgetNLPObjectiveData(*pModel, pnObjnnz, paiObjvar, padObjcoef);
}

extern "C" PM_API int pmgetdualmodel_(pPMmodel* pModel, pPMmodel* pDualModel) {
  return PMgetDualModel(*pModel, *pDualModel);
}

extern "C" PM_API int pmaddconstraints_(pPMmodel* pModel, int* nNumaddcons, char* pszConTypes,
                                        char** paszConNames, int* paiArows, double* padAvals,
                                        int* paiAcols, double* padB) {
  return PMaddConstraints(*pModel, *nNumaddcons, pszConTypes, paszConNames, paiArows, padAvals,
                          paiAcols, padB);
}

extern "C" PM_API int pmaddvariables_(pPMmodel* pModel, int* nNumaddvars, char* pszVarTypes,
                                      char** paszVarNames, int* paiAcols, int* pacAcols,
                                      double* padAcoef, int* paiArows, double* padC, double* padL,
                                      double* padU) {
  return PMaddVariables(*pModel, *nNumaddvars, pszVarTypes, paszVarNames, paiAcols, pacAcols,
                        padAcoef, paiArows, padC, padL, padU);
}

extern "C" PM_API int pmdeleteconstraints_(pPMmodel* pModel, int* nCons, int* paiCons) {
  return PMdeleteConstraints(*pModel, *nCons, paiCons);
}

extern "C" PM_API int pmdeletevariables_(pPMmodel* pModel, int* nVars, int* paiVars) {
  return PMdeleteVariables(*pModel, *nVars, paiVars);
}

extern "C" PM_API int pmdeleteqcterms_(pPMmodel* pModel, int* nCons, const int* paiCons) {
  return PMdeleteQCterms(*pModel, *nCons, paiCons);
}

extern "C" PM_API int pmmodifylowerbounds_(pPMmodel* pModel, int* nVars, const int* paiVars,
                                           const double* padL) {
  return PMmodifyLowerBounds(*pModel, *nVars, paiVars, padL);
}

extern "C" PM_API int pmmodifyupperbounds_(pPMmodel* pModel, int* nVars, const int* paiVars,
                                           const double* padU) {
  return PMmodifyUpperBounds(*pModel, *nVars, paiVars, padU);
}

extern "C" PM_API int pmmodifyrhs_(pPMmodel* pModel, int* nCons, const int* paiCons,
                                   const double* padB) {
  return PMmodifyRHS(*pModel, *nCons, paiCons, padB);
}

extern "C" PM_API int pmmodifyobjective_(pPMmodel* pModel, int* nVars, const int* paiVars,
                                         const double* padC) {
  return PMmodifyObjective(*pModel, *nVars, paiVars, padC);
}

extern "C" PM_API int pmmodifyobjconstant_(pPMmodel* pModel, double* dObjConst) {
  return PMmodifyObjConstant(*pModel, *dObjConst);
}

extern "C" PM_API int pmmodifyaj_(pPMmodel* pModel, int* iVar1, int* nRows, int* paiRows,
                                  double* padAj) {
  return PMmodifyAj(*pModel, *iVar1, *nRows, paiRows, padAj);
}

extern "C" PM_API int pmmodifyconstrainttype_(pPMmodel* pModel, int* nCons, const int* paiCons,
                                              const char* pachConTypes) {
  return PMmodifyConstraintType(*pModel, *nCons, paiCons, pachConTypes);
}

extern "C" PM_API int pmmodifyvariabletype_(pPMmodel* pModel, int* nVars, const int* paiVars,
                                            const char* pachVarTypes) {
  return PMmodifyVariableType(*pModel, *nVars, paiVars, pachVarTypes);
}

extern "C" PM_API int pmgetconstraintranges_(pPMmodel* pModel, double* padDec, double* padInc) {
  return PMgetConstraintRanges(*pModel, padDec, padInc);
}

extern "C" PM_API int pmgetobjectiveranges_(pPMmodel* pModel, double* padDec, double* padInc) {
  return PMgetObjectiveRanges(*pModel, padDec, padInc);
}

extern "C" PM_API int pmgetboundranges_(pPMmodel* pModel, double* padDec, double* padInc) {
  return PMgetBoundRanges(*pModel, padDec, padInc);
}

extern "C" PM_API int pmgetbestbounds_(pPMmodel* pModel, double* padBestL, double* padBestU) {
  return PMgetBestBounds(*pModel, padBestL, padBestU);
}

extern "C" PM_API int pmfindiis_(pPMmodel* pModel, int* nLevel) {
  return PMfindIIS(*pModel, *nLevel);
}

extern "C" PM_API int pmfindius_(pPMmodel* pModel, int* nLevel) {
  return PMfindIUS(*pModel, *nLevel);
}

extern "C" PM_API int pmfindblockstructure_(pPMmodel* pModel, int* nBlock, int* nType) {
  return PMfindBlockStructure(*pModel, *nBlock, *nType);
}

extern "C" PM_API int pmgetiis_(pPMmodel* pModel, int* pnSuf_r, int* pnIIS_r, int* paiCons,
                                int* pnSuf_c, int* pnIIS_c, int* paiVars, int* panBnds) {
  return PMgetIIS(*pModel, pnSuf_r, pnIIS_r, paiCons, pnSuf_c, pnIIS_c, paiVars, panBnds);
}

extern "C" PM_API int pmgetius_(pPMmodel* pModel, int* pnSuf, int* pnIUS, int* paiVars) {
  return PMgetIUS(*pModel, pnSuf, pnIUS, paiVars);
}

extern "C" PM_API int pmgetblockstructure_(pPMmodel* pModel, int* pnBlock, int* panRblock,
                                           int* panCblock, int* pnType) {
  return PMgetBlockStructure(*pModel, pnBlock, panRblock, panCblock, pnType);
}

extern "C" PM_API int pmdobtran_(pPMmodel* pModel, int* pnInCount, int* paiInIndex,
                                 double* padInValue, int* pnOutCount, int* paiOutIndex,
                                 double* padOutValue) {
  return PMdoBTRAN(*pModel, pnInCount, paiInIndex, padInValue, pnOutCount, paiOutIndex,
                   padOutValue);
}

extern "C" PM_API int pmdoftran_(pPMmodel* pModel, int* pnInCount, int* paiInIndex,
                                 double* padInValue, int* pnOutCount, int* paiOutIndex,
                                 double* padOutValue) {
  return PMdoFTRAN(*pModel, pnInCount, paiInIndex, padInValue, pnOutCount, paiOutIndex,
                   padOutValue);
}

extern "C" PM_API int pmcalcobjfunc_(pPMmodel* pModel, double* padPrimal, double* pdObjval) {
  return PMcalcObjFunc(*pModel, padPrimal, pdObjval);
}

extern "C" PM_API int pmcalcconfunc_(pPMmodel* pModel, int* iRow, double* padPrimal,
                                     double* padSlacks) {
  return PMcalcConFunc(*pModel, *iRow, padPrimal, padSlacks);
}

extern "C" PM_API int pmcalcobjgrad_(pPMmodel* pModel, double* padPrimal, int* nParList,
                                     int* paiParList, double* padParGrad) {
  return PMcalcObjGrad(*pModel, padPrimal, *nParList, paiParList, padParGrad);
}

extern "C" PM_API int pmcalccongrad_(pPMmodel* pModel, int* iRow, double* padPrimal,
                                     int* nParList, int* paiParList, double* padParGrad) {
  return PMcalcConGrad(*pModel, *iRow, padPrimal, *nParList, paiParList, padParGrad);
}

extern "C" PM_API int pmexecuteinstruct_(pPMmodel* pModel, int* nMode, int* nSet, int* iRow,
                                         int* nLevel, int* nCodeBegin, int* nCodeEnd,
                                         double* padX, double* padVarLower,
                                         double* padVarUpper, double* pdValue,
                                         double* padDeriv, double* pdLower, double* pdUpper) {
  return PMexecuteInstruct(*pModel, *nMode, *nSet, *iRow, *nLevel, *nCodeBegin, *nCodeEnd, padX,
                           padVarLower, padVarUpper, pdValue, padDeriv, pdLower, pdUpper);
}

extern "C" PM_API int pmsetcallback_(pPMmodel* pModel, PMcallbackFunc* pfCallback,
                                     void** pUserData) {
  return PMsetCallback(*pModel, *pfCallback, *pUserData);
}

extern "C" PM_API int pmsetmipcallback_(pPMmodel* pModel, PMmipCallbackFunc* pfCallback,
                                        void** pUserData) {
  return PMsetMIPCallback(*pModel, *pfCallback, *pUserData);
}

extern "C" PM_API int pmgetcallbackinfo_(pPMmodel* pModel, int* nLocation, int* nQuery,
                                         void* pvResult) {
  return PMgetCallbackInfo(*pModel, *nLocation, *nQuery, pvResult);
}

extern "C" PM_API int pmgetmipcallbackinfo_(pPMmodel* pModel, int* nQuery, void* pvResult) {
  return PMgetMIPCallbackInfo(*pModel, *nQuery, pvResult);
}

extern "C" PM_API int pmsetgradcalc_(pPMmodel* pModel, PMgradcalcFunc* pfGradcalc, void* pUserData,
                                     int* nLenUseGrad, int* pnUseGrad) {
  return PMsetGradcalc(*pModel, *pfGradcalc, pUserData, *nLenUseGrad, pnUseGrad);
}

extern "C" PM_API int pmsetfuncalc_(pPMmodel* pModel, PMfuncalcFunc* pfFuncalc, void* pUserData) {
  return PMsetFuncalc(*pModel, *pfFuncalc, pUserData);
}

extern "C" PM_API int pmsetenvlogfunc_(pPMenv* pEnv, PMenvLogFunc* pLogfunc, void* pUserData) {
  return PMsetEnvLogfunc(*pEnv, *pLogfunc, pUserData);
}

extern "C" PM_API int pmsetmodellogfunc_(pPMmodel* pModel, PMmodelLogFunc* pLogfunc,
                                         void* pUserData) {
  return PMsetModelLogfunc(*pModel, *pLogfunc, pUserData);
}

extern "C" PM_API int pmfreesolvermemory_(pPMmodel* pModel) { return PMfreeSolverMemory(*pModel); }

extern "C" PM_API int pmfreehashmemory_(pPMmodel* pModel) { return PMfreeHashMemory(*pModel); }

extern "C" PM_API int pmfreesolutionmemory_(pPMmodel* pModel) {
  return PMfreeSolutionMemory(*pModel);
}

extern "C" PM_API int pmfreemipsolutionmemory_(pPMmodel* pModel) {
  return PMfreeMIPSolutionMemory(*pModel);
}

extern "C" PM_API int pmfreegopsolutionmemory_(pPMmodel* pModel) {
  return PMfreeGOPSolutionMemory(*pModel);
}
