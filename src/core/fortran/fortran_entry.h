// Entry points for hosts written in Fortran, whose default argument passing
// hands every argument over as an address. Each entry point is the name of
// its PM function in lower case with an underscore appended, takes that
// function's arguments in the same order, and returns its result unchanged:
// - arguments the PM function takes by value (handles, counts, indices, codes,
//   parameter ids, doubles, callback function pointers) arrive as the address
//   of the host's variable and are read once;
// - arguments the PM function takes as an address (arrays, outputs, texts
//   ended by a zero byte, the address of a handle variable) pass unchanged.
// Departures: pmloadnamedata_ takes no cone names (NULL is passed on);
// pmsetcallback_ and pmsetmipcallback_ read their user data through its
// address, while pmsetgradcalc_, pmsetfuncalc_, pmsetenvlogfunc_ and
// pmsetmodellogfunc_ pass the address itself as the user data. Installed
// callbacks are called with the C conventions of the PM callback types.
// Nothing inside the library calls these.
#pragma once

#include "pemlo.h"

extern "C" PM_API pPMenv pmcreateenv_(int* pnErrorcode, const char* szText);
extern "C" PM_API int pmdeleteenv_(pPMenv* pEnv);
extern "C" PM_API pPMmodel pmcreatemodel_(pPMenv* pEnv, int* pnErrorcode);
extern "C" PM_API int pmdeletemodel_(pPMmodel* pModel);
extern "C" PM_API void pmgetversioninfo_(char* pachVernum, char* pachBuildDate);
extern "C" PM_API int pmreadmpsfile_(pPMmodel* pModel, const char* pszFilename, int* nType);
extern "C" PM_API int pmwritempsfile_(pPMmodel* pModel, const char* pszFilename, int* nFormat);
extern "C" PM_API int pmreadpemlofile_(pPMmodel* pModel, const char* pszFilename);
extern "C" PM_API int pmwritepemlofile_(pPMmodel* pModel, const char* pszFilename);
extern "C" PM_API int pmwritequarvfile_(pPMmodel* pModel, const char* pszFilename);
extern "C" PM_API int pmwritedualmpsfile_(pPMmodel* pModel, const char* pszFilename, int* nFormat,
                                          int* nSense);
extern "C" PM_API int pmwritedualpemlofile_(pPMmodel* pModel, const char* pszFilename,
                                            int* nObjSense);
extern "C" PM_API int pmwritesolution_(pPMmodel* pModel, const char* pszFilename);
extern "C" PM_API int pmwriteiis_(pPMmodel* pModel, const char* pszFilename);
extern "C" PM_API int pmwriteius_(pPMmodel* pModel, const char* pszFilename);
extern "C" PM_API int pmreadmpifile_(pPMmodel* pModel, const char* pszFilename);
extern "C" PM_API int pmgeterrormessage_(pPMenv* pEnv, int* nErrorCode, char* pachMessage);
extern "C" PM_API int pmgetfileerror_(pPMmodel* pModel, int* pnLine, char* pachMessage);
extern "C" PM_API int pmgeterrorrowindex_(pPMmodel* pModel, int* piRow);
extern "C" PM_API int pmsetmodeldouparameter_(pPMmodel* pModel, int* nParameter, double* dValue);
extern "C" PM_API int pmgetmodeldouparameter_(pPMmodel* pModel, int* nParameter, double* pdValue);
extern "C" PM_API int pmsetmodelintparameter_(pPMmodel* pModel, int* nParameter, int* nValue);
extern "C" PM_API int pmgetmodelintparameter_(pPMmodel* pModel, int* nParameter, int* pnValue);
extern "C" PM_API int pmsetenvdouparameter_(pPMenv* pEnv, int* nParameter, double* dValue);
extern "C" PM_API int pmgetenvdouparameter_(pPMenv* pEnv, int* nParameter, double* pdValue);
extern "C" PM_API int pmsetenvintparameter_(pPMenv* pEnv, int* nParameter, int* nValue);
extern "C" PM_API int pmgetenvintparameter_(pPMenv* pEnv, int* nParameter, int* pnValue);
extern "C" PM_API int pmloadlpdata_(pPMmodel* pModel, int* nCons, int* nVars, int* nObjSense,
                                    double* dObjConst, const double* padC, const double* padB,
                                    const char* pszConTypes, int* nAnnz, const int* paiAcols,
                                    const int* pacAcols, const double* padAcoef,
                                    const int* paiArows, const double* padL, const double* padU);
extern "C" PM_API int pmloadqcdata_(pPMmodel* pModel, int* nQCnnz, const int* paiQCrows,
                                    const int* paiQCcols1, const int* paiQCcols2,
                                    const double* padQCcoef);
extern "C" PM_API int pmloadvartype_(pPMmodel* pModel, const char* pachVarTypes);
extern "C" PM_API int pmloadnamedata_(pPMmodel* pModel, const char* pszTitle,
                                      const char* pszObjName, const char* pszRhsName,
                                      const char* pszRngName, const char* pszBndName,
                                      char** paszConNames, char** paszVarNames);
extern "C" PM_API int pmloadnlpdata_(pPMmodel* pModel, const int* paiNLPcols, const int* pacNLPcols,
                                     const double* padNLPcoef, const int* paiNLProws, int* nNLPobj,
                                     const int* paiNLPobj, const double* padNLPobj);
extern "C" PM_API int pmloadinstruct_(pPMmodel* pModel, int* nCons, int* nObjs, int* nVars,
                                      int* nNumbers, const int* panObjSense, const char* pszConType,
                                      const char* pszVarType, const int* panInstruct,
                                      int* nInstruct, const int* paiVars, const double* padNumVal,
                                      const double* padVarVal, const int* paiObjBeg,
                                      const int* panObjLen, const int* paiConBeg,
                                      const int* panConLen, const double* padLB,
                                      const double* padUB);
extern "C" PM_API int pmloadbasis_(pPMmodel* pModel, const int* panCstatus, const int* panRstatus);
extern "C" PM_API int pmloadvarpriorities_(pPMmodel* pModel, const int* panCprior);
extern "C" PM_API int pmreadvarpriorities_(pPMmodel* pModel, const char* pszFname);
extern "C" PM_API int pmloadvarstartpoint_(pPMmodel* pModel, const double* padPrimal);
extern "C" PM_API int pmreadvarstartpoint_(pPMmodel* pModel, const char* pszFname);
extern "C" PM_API int pmloadblockstructure_(pPMmodel* pModel, int* nBlock, const int* panRblock,
                                            const int* panCblock, int* nType);
extern "C" PM_API int pmoptimize_(pPMmodel* pModel, int* nMethod, int* pnStatus);
extern "C" PM_API int pmsolvemip_(pPMmodel* pModel, int* pnMIPSolStatus);
extern "C" PM_API int pmsolvegop_(pPMmodel* pModel, int* pnGOPSolStatus);
extern "C" PM_API int pmgetinfo_(pPMmodel* pModel, int* nKey, void* pResult);
extern "C" PM_API int pmgetprimalsolution_(pPMmodel* pModel, double* padX);
extern "C" PM_API int pmgetdualsolution_(pPMmodel* pModel, double* padY);
extern "C" PM_API int pmgetreducedcosts_(pPMmodel* pModel, double* padD);
extern "C" PM_API int pmgetslacks_(pPMmodel* pModel, double* padS);
extern "C" PM_API int pmgetbasis_(pPMmodel* pModel, int* panCstatus, int* panRstatus);
extern "C" PM_API int pmgetmipprimalsolution_(pPMmodel* pModel, double* padX);
extern "C" PM_API int pmgetmipdualsolution_(pPMmodel* pModel, double* padY);
extern "C" PM_API int pmgetmipreducedcosts_(pPMmodel* pModel, double* padD);
extern "C" PM_API int pmgetmipslacks_(pPMmodel* pModel, double* padS);
extern "C" PM_API int pmgetmipbasis_(pPMmodel* pModel, int* panCstatus, int* panRstatus);
extern "C" PM_API int pmgetlpdata_(pPMmodel* pModel, int* pnObjSense, double* pdObjConst,
                                   double* padC, double* padB, char* pachConTypes, int* paiAcols,
                                   int* pacAcols, double* padAcoef, int* paiArows, double* padL,
                                   double* padU);
extern "C" PM_API int pmgetqcdata_(pPMmodel* pModel, int* paiQCrows, int* paiQCcols1,
                                   int* paiQCcols2, double* padQCcoef);
extern "C" PM_API int pmgetqcdatai_(pPMmodel* pModel, int* iCon, int* pnQCnnz, int* paiQCcols1,
                                    int* paiQCcols2, double* padQCcoef);
extern "C" PM_API int pmgetvartype_(pPMmodel* pModel, char* pachVarTypes);
extern "C" PM_API int pmgetvarstartpoint_(pPMmodel* pModel, double* padPrimal);
extern "C" PM_API int pmgetnamedata_(pPMmodel* pModel, char* pszTitle, char* pszObjName,
                                     char* pszRhsName, char* pszRngName, char* pszBndname,
                                     char** paszConNames, char* pachConNames, char** paszVarNames,
                                     char* pachVarNames);
extern "C" PM_API int pmgetlpvariabledataj_(pPMmodel* pModel, int* j, char* pchVarType, double* pdC,
                                            double* pdL, double* pdU, int* pnAnnz, int* paiArows,
                                            double* padAcoef);
extern "C" PM_API int pmgetvariablenamej_(pPMmodel* pModel, int* j, char* pachName);
extern "C" PM_API int pmgetvariableindex_(pPMmodel* pModel, const char* pszName, int* pnIndex);
extern "C" PM_API int pmgetconstraintnamei_(pPMmodel* pModel, int* i, char* pachName);
extern "C" PM_API int pmgetconstraintindex_(pPMmodel* pModel, const char* pszName, int* pnIndex);
extern "C" PM_API int pmgetconstraintdatai_(pPMmodel* pModel, int* i, char* pchConType,
                                            char* pchIsNlp, double* pdB);
extern "C" PM_API int pmgetlpconstraintdatai_(pPMmodel* pModel, int* i, char* pchConType,
                                              double* pdB, int* pnNnz, int* paiVar,
                                              double* padAcoef);
extern "C" PM_API int pmgetnlpdata_(pPMmodel* pModel, int* paiNLPcols, int* pacNLPcols,
                                    double* padNLPcoef, int* paiNLProws, int* pnNLPobj,
                                    int* paiNLPobj, double* padNLPobj, char* pachNLPConTypes);
extern "C" PM_API int pmgetnlpconstraintdatai_(pPMmodel* pModel, int* i, int* pnNnz, int* paiVar,
                                               double* padAcoef);
extern "C" PM_API int pmgetnlpvariabledataj_(pPMmodel* pModel, int* j, int* pnNnz, int* paiRows,
                                             double* padAcoef);
extern "C" PM_API int pmgetnlpobjectivedata_(pPMmodel* pModel, int* pnObjnnz, int* paiObjvar,
                                             double* padObjcoef);
extern "C" PM_API int pmgetdualmodel_(pPMmodel* pModel, pPMmodel* pDualModel);
extern "C" PM_API int pmaddconstraints_(pPMmodel* pModel, int* nNumaddcons, char* pszConTypes,
                                        char** paszConNames, int* paiArows, double* padAvals,
                                        int* paiAcols, double* padB);
extern "C" PM_API int pmaddvariables_(pPMmodel* pModel, int* nNumaddvars, char* pszVarTypes,
                                      char** paszVarNames, int* paiAcols, int* pacAcols,
                                      double* padAcoef, int* paiArows, double* padC, double* padL,
                                      double* padU);
extern "C" PM_API int pmdeleteconstraints_(pPMmodel* pModel, int* nCons, int* paiCons);
extern "C" PM_API int pmdeletevariables_(pPMmodel* pModel, int* nVars, int* paiVars);
extern "C" PM_API int pmdeleteqcterms_(pPMmodel* pModel, int* nCons, const int* paiCons);
extern "C" PM_API int pmmodifylowerbounds_(pPMmodel* pModel, int* nVars, const int* paiVars,
                                           const double* padL);
extern "C" PM_API int pmmodifyupperbounds_(pPMmodel* pModel, int* nVars, const int* paiVars,
                                           const double* padU);
extern "C" PM_API int pmmodifyrhs_(pPMmodel* pModel, int* nCons, const int* paiCons,
                                   const double* padB);
extern "C" PM_API int pmmodifyobjective_(pPMmodel* pModel, int* nVars, const int* paiVars,
                                         const double* padC);
extern "C" PM_API int pmmodifyobjconstant_(pPMmodel* pModel, double* dObjConst);
extern "C" PM_API int pmmodifyaj_(pPMmodel* pModel, int* iVar1, int* nRows, int* paiRows,
                                  double* padAj);
extern "C" PM_API int pmmodifyconstrainttype_(pPMmodel* pModel, int* nCons, const int* paiCons,
                                              const char* pachConTypes);
extern "C" PM_API int pmmodifyvariabletype_(pPMmodel* pModel, int* nVars, const int* paiVars,
                                            const char* pachVarTypes);
extern "C" PM_API int pmgetconstraintranges_(pPMmodel* pModel, double* padDec, double* padInc);
extern "C" PM_API int pmgetobjectiveranges_(pPMmodel* pModel, double* padDec, double* padInc);
extern "C" PM_API int pmgetboundranges_(pPMmodel* pModel, double* padDec, double* padInc);
extern "C" PM_API int pmgetbestbounds_(pPMmodel* pModel, double* padBestL, double* padBestU);
extern "C" PM_API int pmfindiis_(pPMmodel* pModel, int* nLevel);
extern "C" PM_API int pmfindius_(pPMmodel* pModel, int* nLevel);
extern "C" PM_API int pmfindblockstructure_(pPMmodel* pModel, int* nBlock, int* nType);
extern "C" PM_API int pmgetiis_(pPMmodel* pModel, int* pnSuf_r, int* pnIIS_r, int* paiCons,
                                int* pnSuf_c, int* pnIIS_c, int* paiVars, int* panBnds);
extern "C" PM_API int pmgetius_(pPMmodel* pModel, int* pnSuf, int* pnIUS, int* paiVars);
extern "C" PM_API int pmgetblockstructure_(pPMmodel* pModel, int* pnBlock, int* panRblock,
                                           int* panCblock, int* pnType);
extern "C" PM_API int pmdobtran_(pPMmodel* pModel, int* pnInCount, int* paiInIndex,
                                 double* padInValue, int* pnOutCount, int* paiOutIndex,
                                 double* padOutValue);
extern "C" PM_API int pmdoftran_(pPMmodel* pModel, int* pnInCount, int* paiInIndex,
                                 double* padInValue, int* pnOutCount, int* paiOutIndex,
                                 double* padOutValue);
extern "C" PM_API int pmcalcobjfunc_(pPMmodel* pModel, double* padPrimal, double* pdObjval);
extern "C" PM_API int pmcalcconfunc_(pPMmodel* pModel, int* iRow, double* padPrimal,
                                     double* padSlacks);
extern "C" PM_API int pmcalcobjgrad_(pPMmodel* pModel, double* padPrimal, int* nParList,
                                     int* paiParList, double* padParGrad);
extern "C" PM_API int pmcalccongrad_(pPMmodel* pModel, int* iRow, double* padPrimal,
                                     int* nParList, int* paiParList, double* padParGrad);
extern "C" PM_API int pmexecuteinstruct_(pPMmodel* pModel, int* nMode, int* nSet, int* iRow,
                                         int* nLevel, int* nCodeBegin, int* nCodeEnd,
                                         double* padX, double* padVarLower,
                                         double* padVarUpper, double* pdValue,
                                         double* padDeriv, double* pdLower, double* pdUpper);
extern "C" PM_API int pmsetcallback_(pPMmodel* pModel, PMcallbackFunc* pfCallback,
                                     void** pUserData);
extern "C" PM_API int pmsetmipcallback_(pPMmodel* pModel, PMmipCallbackFunc* pfCallback,
                                        void** pUserData);
extern "C" PM_API int pmgetcallbackinfo_(pPMmodel* pModel, int* nLocation, int* nQuery,
                                         void* pvResult);
extern "C" PM_API int pmgetmipcallbackinfo_(pPMmodel* pModel, int* nQuery, void* pvResult);
extern "C" PM_API int pmsetgradcalc_(pPMmodel* pModel, PMgradcalcFunc* pfGradcalc, void* pUserData,
                                     int* nLenUseGrad, int* pnUseGrad);
extern "C" PM_API int pmsetfuncalc_(pPMmodel* pModel, PMfuncalcFunc* pfFuncalc, void* pUserData);
extern "C" PM_API int pmsetenvlogfunc_(pPMenv* pEnv, PMenvLogFunc* pLogfunc, void* pUserData);
extern "C" PM_API int pmsetmodellogfunc_(pPMmodel* pModel, PMmodelLogFunc* pLogfunc,
                                         void* pUserData);
extern "C" PM_API int pmfreesolvermemory_(pPMmodel* pModel);
extern "C" PM_API int pmfreehashmemory_(pPMmodel* pModel);
extern "C" PM_API int pmfreesolutionmemory_(pPMmodel* pModel);
extern "C" PM_API int pmfreemipsolutionmemory_(pPMmodel* pModel);
extern "C" PM_API int pmfreegopsolutionmemory_(pPMmodel* pModel);
