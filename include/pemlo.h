/*
 * pemlo.h -- public C interface of libpemlo64.
 *
 * The one header a host program includes. Valid C99 and C++. Every exported
 * function returns an error code (PMERR_OK on success); the two constructors
 * return the new record and write the code through an out-parameter.
 */
#ifndef PEMLO_H
#define PEMLO_H

#include <stdio.h> /* FILE, for the stream-taking writers */

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------ */
/* Export macro                                                              */
/* ------------------------------------------------------------------------ */
#if defined(_WIN32)
#  if defined(PEMLO_BUILDING_LIBRARY)
#    define PM_API __declspec(dllexport)
#  else
#    define PM_API __declspec(dllimport)
#  endif
#else
#  define PM_API __attribute__((visibility("default")))
#endif

/* ------------------------------------------------------------------------ */
/* Opaque handles                                                            */
/* ------------------------------------------------------------------------ */
typedef struct EnvRecord *pPMenv;     /* an environment                     */
typedef struct ModelRecord *pPMmodel; /* a model inside an environment      */

/* ------------------------------------------------------------------------ */
/* General constants                                                         */
/* ------------------------------------------------------------------------ */
#define PM_INFINITY 1.0E+30

/* Size of the buffer a caller passes to PMgetErrorMessage: texts longer than
 * PM_MAX_ERRMSG_LENGTH - 1 characters are cut to that length when a message
 * file is loaded, so a buffer of this size always suffices. */
#define PM_MAX_ERRMSG_LENGTH 1024

/* Number of message slots: codes 0 to PM_ERRMSG_SLOTS - 1. */
#define PM_ERRMSG_SLOTS 2752

/* ------------------------------------------------------------------------ */
/* Error codes and their default message texts.                              */
/* X(code, name, default text): the one table of both; the library builds    */
/* its default message table from it.                                        */
/* ------------------------------------------------------------------------ */
#define PM_ERROR_TABLE(X) \
  X(0, PMERR_OK, "No errors.") \
  X(2001, PMERR_OUT_OF_MEMORY, "Could not allocate enough memory.") \
  X(2002, PMERR_CANNOT_OPEN_FILE, "Could not open file for problem I/O.") \
  X(2003, PMERR_BAD_MODEL_FILE, "There is an error in the input model file.") \
  X(2004, PMERR_INVALID_CONSTRAINT_TYPE, "An invalid constraint type was found.") \
  X(2005, PMERR_INCONSISTENT_MODEL, "Model data is inconsistent.") \
  X(2006, PMERR_UNKNOWN_SOLVER_TYPE, "Specified solver type is not known.") \
  X(2007, PMERR_INVALID_OBJSENSE, "Specified objective sense is invalid.") \
  X(2008, PMERR_BAD_MPI_FILE, "There is an error in the MPI file.") \
  X(2009, PMERR_INFO_NOT_AVAILABLE, "Requested information is not available.") \
  X(2010, PMERR_NULL_POINTER, "Illegal NULL pointer as argument.") \
  X(2011, PMERR_CANNOT_SET_PARAMETER, "Specified parameter cannot be set.") \
  X(2012, PMERR_INDEX_OUT_OF_RANGE, "Specified index is out of range.") \
  X(2013, PMERR_ERRMSG_FILE_NOT_FOUND, "Specified error-message file is not found.") \
  X(2014, PMERR_VARIABLE_NOT_FOUND, "Specified variable is not found in the model.") \
  X(2015, PMERR_INTERNAL_ERROR, "Internal error -- please contact PEMLO Systems..") \
  X(2016, PMERR_ITERATION_LIMIT, "Iteration limit is reached before solving to completion.") \
  X(2017, PMERR_TIME_LIMIT, "Time limit is reached before solving to completion.") \
  X(2018, PMERR_NOT_CONVEX, "Specified model is not convex.") \
  X(2019, PMERR_NUMERIC_INSTABILITY, "Solver stopped because of numerical instability.") \
  X(2021, PMERR_STEP_TOO_SMALL, "Solver stopped because of no improvement in step size.") \
  X(2023, PMERR_USER_INTERRUPT, "User interrupt.") \
  X(2024, PMERR_PARAMETER_OUT_OF_RANGE, "Specified parameter is out of range.") \
  X(2025, PMERR_ERROR_IN_INPUT, "Error in input.") \
  X(2029, PMERR_NOT_SUPPORTED, "Specified feature is not yet supported or not compatible with the model type.") \
  X(2030, PMERR_ALREADY_LOADED, "Specified model is already loaded.") \
  X(2031, PMERR_NOT_LOADED, "Model data is not loaded.") \
  X(2032, PMERR_INDEX_DUPLICATE, "Specified index has duplicates.") \
  X(2033, PMERR_INSTRUCT_NOT_LOADED, "Instruction list is not loaded.") \
  X(2037, PMERR_BRANCH_LIMIT, "Branch limit is reached in the Branch-and-Bound method.") \
  X(2038, PMERR_GOP_FUNC_NOT_SUPPORTED, "Model contains unsupported function for global solver.") \
  X(2039, PMERR_GOP_BRANCH_LIMIT, "Branch limit is reached in the global solver.") \
  X(2040, PMERR_INVALID_DECOMPOSITION_TYPE, "The specified decomposition type is invalid.") \
  X(2042, PMERR_BASIS_BOUND_MISMATCH, "The specified value for basis status does not match to the  upper or lower bound the variable can attain.") \
  X(2043, PMERR_BASIS_COL_STATUS, "The specified basis status for a column is invalid.") \
  X(2044, PMERR_BASIS_INVALID, "The given basis is invalid.") \
  X(2045, PMERR_BASIS_ROW_STATUS, "The specified basis status for  a constraint's slack//surplus is invalid.") \
  X(2046, PMERR_BLOCK_OF_BLOCK, "The specified model is already a block of a decomposed model.") \
  X(2047, PMERR_BAD_INPUT_VALUES, "The input values fall out side allowed range.") \
  X(2048, PMERR_BAD_COLUMN_STARTS, "The index vector that mark the beginning of structural columns in three (or four) vector representation of the underlying model is invalid.") \
  X(2049, PMERR_COLUMN_INDEX_OUT_OF_RANGE, "The specified column index is out of range for the underlying model.") \
  X(2050, PMERR_BAD_COLUMN_LENGTHS, "The number of nonzeroes in one or more columns specified is invalid or inconsistent with other input vectors.") \
  X(2051, PMERR_INVALID_ERRORCODE, "The error code inquired about is invalid.") \
  X(2052, PMERR_ROW_INDEX_OUT_OF_RANGE, "The specified row index is out of range for the underlying model.") \
  X(2053, PMERR_BAD_TOTAL_NONZEROS, "The total number of nonzeroes specified is invalid or inconsistent with other input.") \
  X(2054, PMERR_MODEL_NOT_LINEAR, "Model is not linear.") \
  X(2056, PMERR_USER_FUNCTION_NOT_SET, "A user-defined function has not been set yet.") \
  X(2058, PMERR_STRING_OPERATION, "Illegal string operation.") \
  X(2059, PMERR_STRING_ALREADY_LOADED, "String list is already loaded.") \
  X(2060, PMERR_STRING_NOT_LOADED, "String list is not loaded.") \
  X(2061, PMERR_STRING_TOO_LONG, "String is too long.") \
  X(2064, PMERR_INSTRUCT_BAD_LENGTH, "Instruction list has incorrect numbers of elements.") \
  X(2065, PMERR_INSTRUCT_TOO_SHORT, "Instruction list is too short.") \
  X(2066, PMERR_INSTRUCT_BOUND_CONFLICT, "Instruction list has conflicting variable bounds.") \
  X(2067, PMERR_INSTRUCT_SYNTAX_ERROR, "Instruction list contains a syntax error.") \
  X(2068, PMERR_COL_TOKEN_NOT_FOUND, "Column token is not found.") \
  X(2069, PMERR_ROW_TOKEN_NOT_FOUND, "Row token is not found.") \
  X(2070, PMERR_NAME_TOKEN_NOT_FOUND, "NAME token is not found.") \
  X(2072, PMERR_DECOMPOSITION_NOT_COMPATIBLE, "The underlying decomposition structure is not compatible with the solver or the decomposition method used.") \
  X(2073, PMERR_NOT_MULTITHREADED, "Selected method does not support multithreading.") \
  X(2074, PMERR_INVALID_PARAMETER_ID, "The specified parameter identifier is invalid.") \
  X(2075, PMERR_INVALID_THREAD_COUNT, "The specified number of threads is invalid.") \
  X(2076, PMERR_COLUMN_LIMIT, "Column limit is reached before solving to completion.") \
  X(2077, PMERR_QTERMS_NOT_LOADED, "Quadratic data not loaded.") \
  X(2078, PMERR_NO_QTERMS_IN_ROW, "Specified row does not have quadratic data.") \
  X(2080, PMERR_XSOLVER_LOAD, "Error loading external solver library.") \
  X(2081, PMERR_XSOLVER_NO_FILENAME, "External solver library file name not specified.") \
  X(2082, PMERR_XSOLVER_ALREADY_LOADED, "External solver library already loaded.") \
  X(2083, PMERR_XSOLVER_FUNC_NOT_INSTALLED, "External solver API function not installed.") \
  X(2084, PMERR_XSOLVER_NOT_INSTALLED, "External solver API library not installed.") \
  X(2085, PMERR_ZLIB_LOAD, "Error loading zlib library.") \
  X(2086, PMERR_XSOLVER_ENV_NOT_CREATED, "External solver API environment cannot be created.") \
  X(2087, PMERR_SOLPOOL_EMPTY, "LP solution pool is empty.") \
  X(2088, PMERR_SOLPOOL_FULL, "LP solution pool is full.") \
  X(2089, PMERR_SOL_LIMIT, "Solution pool limit has been reached.") \
  X(2090, PMERR_TUNER_NOT_SETUP, "Parameter tuning tool has not been set up yet.") \
  X(2091, PMERR_XSOLVER_UNKNOWN, "Specified external solver is not supported or unknown.") \
  X(2092, PMERR_XSOLVER_BAD_VERSION, "Specified external solver version is not a valid w.r.t current version.") \
  X(2093, PMERR_FDE_NOT_INSTALLED, "A Function/Derivative Evaluator (FDE) function was not installed.") \
  X(2094, PMERR_XSOLVER_MODEL_TYPE, "Given model type is not supported with specified external solver.") \
  X(2201, PMERR_LDLT_FACTORIZATION, "Error in LDLt factorization.") \
  X(2202, PMERR_LDLT_EMPTY_COLUMN, "Empty column detected in LDLt factorization.") \
  X(2203, PMERR_LDLT_BAD_INPUT, "Matrix data is invalid or has bad input in LDLt factorization.") \
  X(2204, PMERR_BAD_DIMENSION, "Invalid matrix or vector dimension.") \
  X(2205, PMERR_EMPTY_MATRIX, "Matrix or vector is empty.") \
  X(2206, PMERR_NOT_SYMMETRIC, "Matrix is not symmetric.") \
  X(2207, PMERR_ZERO_DIAGONAL, "Matrix has zero diagonal.") \
  X(2208, PMERR_INVALID_PERMUTATION, "Invalid permutation.") \
  X(2209, PMERR_LDLT_DUPLICATES, "Duplicate elements detected in LDLt factorization.") \
  X(2210, PMERR_LDLT_RANK_DEFICIENT, "Detected rank deficiency in LDLt factorization.") \
  X(2301, PMERR_CORE_SPEC, "Core MPS file/model has an error.") \
  X(2302, PMERR_TIME_SPEC, "Time file/model has an error.") \
  X(2303, PMERR_STOC_SPEC, "Stoc file/model has an error.") \
  X(2304, PMERR_MISC_CORE_MPI, "Core MPI file/model has an error.") \
  X(2305, PMERR_MISC_STOC_MPI, "Stoc file associated with Core MPI file has an error.") \
  X(2306, PMERR_CORE_FILE_OPEN, "Unable to open Core file.") \
  X(2307, PMERR_TIME_FILE_OPEN, "Unable to open Time file.") \
  X(2308, PMERR_STOC_FILE_OPEN, "Unable to open Stoc file.") \
  X(2309, PMERR_STOC_NOT_LOADED, "Stochastic model/data has not been loaded yet.") \
  X(2310, PMERR_STOC_PARAM_NOT_FOUND, "Stochastic parameter specified in Stoc file has not been found.") \
  X(2311, PMERR_TIME_PARAM_NOT_FOUND, "Stochastic parameter specified in Time file has not been found.") \
  X(2312, PMERR_SCENARIO_OUT_OF_SEQUENCE, "Specified scenario index is out of sequence.") \
  X(2313, PMERR_STOC_ALREADY_LOADED, "Stochastic model/data has already been loaded.") \
  X(2314, PMERR_BAD_SCENARIO_CDF, "Specified scenario CDF is invalid, e.g. scenario probabilities do not sum to 1.0.") \
  X(2315, PMERR_CORE_NO_STOC_PARAMS, "No stochastic parameters were found in the Core file.") \
  X(2316, PMERR_CORE_TIME_PARAM_COUNT, "Number of stochastic parameters found in Core file do notmatch to that of Time file.") \
  X(2317, PMERR_BAD_STOC_PARAM_INDEX, "Specified stochastic parameter index is invalid.") \
  X(2318, PMERR_TIME_UNEXPECTED_PARAM, "A stochastic parameter was not expected in Time file..") \
  X(2319, PMERR_TIME_STOC_PARAM_COUNT, "Number of stochastic parameters found in Time file do notmatch to that of Stoc file.") \
  X(2320, PMERR_STOC_PARAM_NO_OUTCOME, "Specified stochastic parameter does not have a valid outcome value.") \
  X(2321, PMERR_STOC_INFO_UNAVAILABLE, "Requested information is unavailable.") \
  X(2322, PMERR_CORE_BAD_BOUND_NAME, "Core file does not have a valid bound name tag.") \
  X(2323, PMERR_CORE_BAD_OBJ_NAME, "Core file does not have a valid objective name tag.") \
  X(2324, PMERR_CORE_BAD_RHS_NAME, "Core file does not have a valid right-hand-side name tag.") \
  X(2325, PMERR_CORE_BAD_RANGE_NAME, "Core file does not have a valid range name tag.") \
  X(2326, PMERR_STOC_BAD_TOKEN, "Stoc file does not have an expected token name.") \
  X(2327, PMERR_STOC_NO_ROOT, "Stoc file does not have a 'ROOT' token to specify a root scenario.") \
  X(2328, PMERR_NODE_UNBOUNDED, "Node model is unbounded.") \
  X(2329, PMERR_NODE_INFEASIBLE, "Node model is infeasible.") \
  X(2330, PMERR_TOO_MANY_SCENARIOS, "Stochastic model has too many scenarios to solve with specified solver.") \
  X(2331, PMERR_NODE_NUMERIC, "One or more node-models have irrecoverable numerical problems.") \
  X(2332, PMERR_BAD_AGGREGATION, "Specified aggregation structure is not compatible with model's stage structure.") \
  X(2333, PMERR_EVENT_TREE, "Event tree is either not initialized yet or was too big to create.") \
  X(2334, PMERR_BAD_STAGE_INDEX, "Specified stage index is invalid.") \
  X(2335, PMERR_BAD_ALGORITHM, "Specified algorithm/method is invalid or not supported.") \
  X(2336, PMERR_BAD_CORE_STAGE_COUNT, "Specified number of stages in Core model is invalid.") \
  X(2337, PMERR_BAD_TEMPORAL_ORDER, "Underlying model has an invalid temporal order.") \
  X(2338, PMERR_BAD_TIME_STAGE_COUNT, "Number of stages specified in Time structure is invalid.") \
  X(2339, PMERR_CORE_TIME_INCONSISTENT, "Core and Time data are inconsistent.") \
  X(2340, PMERR_BAD_STOC_CDF, "Specified stochastic structure has an invalid CDF.") \
  X(2341, PMERR_BAD_DISTRIBUTION_TYPE, "Specified distribution type is invalid or not supported.") \
  X(2342, PMERR_DIST_SCALE_OUT_OF_RANGE, "Scale parameter for specified distribution is out of range.") \
  X(2343, PMERR_DIST_SHAPE_OUT_OF_RANGE, "Shape parameter for specified distribution is out of range.") \
  X(2344, PMERR_DIST_INVALID_PROBABILITY, "Specified probabability value is invalid.") \
  X(2345, PMERR_DIST_NO_DERIVATIVE, "Derivative information is unavailable.") \
  X(2346, PMERR_DIST_INVALID_SD, "Specified standard deviation is invalid.") \
  X(2347, PMERR_DIST_INVALID_X, "Specified value is invalid.") \
  X(2348, PMERR_DIST_INVALID_PARAMS, "Specified parameters are invalid for the given distribution.") \
  X(2349, PMERR_DIST_ROOTER_ITERLIM, "Iteration limit has been reached during a root finding operation.") \
  X(2350, PMERR_ARRAY_OUT_OF_BOUNDS, "Given array is out of bounds.") \
  X(2351, PMERR_DIST_NO_PDF_LIMIT, "Limiting PDF does not exist.") \
  X(2352, PMERR_RG_NOT_SET, "A random number generator is not set.") \
  X(2353, PMERR_DIST_TRUNCATED, "Distribution function value was truncated during calculations.") \
  X(2354, PMERR_STOC_MISSING_PARAM_VALUE, "Stoc file has a parameter value missing.") \
  X(2355, PMERR_DIST_BAD_PARAM_COUNT, "Distribution has invalid number of parameters.") \
  X(2357, PMERR_CORE_NOT_IN_TEMPORAL_ORDER, "Core file/model is not in temporal order.") \
  X(2358, PMERR_BAD_SAMPLE_SIZE, "Specified sample size is invalid.") \
  X(2359, PMERR_NODE_PROBABILITY, "Node probability cannot be computed due to presence of continuous stochastic parameters.") \
  X(2360, PMERR_TOO_MANY_SCENARIOS_FOR_EXACT, "Event tree exceeds the maximum number of scenarios allowed to attempt an exact solution.") \
  X(2361, PMERR_BAD_CORRELATION_TYPE, "Specified correlation type is invalid.") \
  X(2362, PMERR_STAGES_NOT_SET, "Number of stages in the model is not set yet.") \
  X(2363, PMERR_SAMPLED_TREE_EXISTS, "Model already contains a sampled tree.") \
  X(2364, PMERR_EVENTS_NOT_LOADED, "Stochastic events are not loaded yet.") \
  X(2365, PMERR_TREE_ALREADY_INITIALIZED, "Stochastic tree already initialized.") \
  X(2366, PMERR_RG_SEED_NOT_SET, "Random number generator seed not initialized.") \
  X(2367, PMERR_SAMPLE_EXHAUSTED, "All sample points in the sample has been used. Resampling may be required.") \
  X(2368, PMERR_SAMPLING_EXPLICIT_SCENARIOS, "Sampling is not supported for models with explicit scenarios.") \
  X(2369, PMERR_SAMPLE_NOT_GENERATED, "Sample points are not yet generated for a stochastic parameter.") \
  X(2370, PMERR_SAMPLE_ALREADY_GENERATED, "Sample points are already generated for a stochastic parameter.") \
  X(2371, PMERR_SAMPLE_TOO_SMALL, "Sample sizes selected are too small.") \
  X(2372, PMERR_RG_ALREADY_SET, "A random number generator is already set.") \
  X(2373, PMERR_SAMPLING_JOINT_DIST, "Sampling is not allowed for random parameters which are part of block/joint distributions.") \
  X(2374, PMERR_STAGE_NO_STOC_PARAMS, "No stochastic parameters were assigned to one of the stages.") \
  X(2375, PMERR_STAGE_NO_ROWS, "No rows were assigned to one of the stages.") \
  X(2376, PMERR_STAGE_NO_COLS, "No columns were assigned to one of the stages.") \
  X(2377, PMERR_SAMPLE_SIZE_CONFLICT, "Default sample sizes per stoc.pars and stage are in conflict.") \
  X(2378, PMERR_EMPTY_SCENARIO, "Empty scenario data.") \
  X(2379, PMERR_CORRELATION_NOT_INDUCED, "A correlation structure has not been induced yet.") \
  X(2380, PMERR_NO_DISCRETE_PDF, "A discrete PDF table has not been loaded.") \
  X(2381, PMERR_NO_CONTINUOUS_PARAMS, "No continously distributed random parameters are found.") \
  X(2382, PMERR_ROW_IN_OTHER_CHANCE, "One or more rows already belong to another chance constraint.") \
  X(2383, PMERR_NO_CHANCE_CONSTRAINTS, " No chance-constraints were loaded.") \
  X(2384, PMERR_CUT_LIMIT, " Cut limit has been reached.") \
  X(2385, PMERR_GA_NOT_INITIALIZED, " GA instance has not been initialized yet.") \
  X(2386, PMERR_STOC_ROWS_NOT_IN_CHANCE, " There exists stochastic rows not loaded to any chance constraints yet.") \
  X(2387, PMERR_SAMPLE_ALREADY_SOURCE, " Specified sample is already assigned as the source for the target sample.") \
  X(2388, PMERR_SAMPLE_NO_USER_FUNC, " No user-defined distribution function has been set for the specified sample.") \
  X(2389, PMERR_SAMPLE_BAD_CALL, " Specified sample does not support the function call or it is incompatible with the argument list.") \
  X(2390, PMERR_STOC_INSTRUCT_MULTIPLE, " Mapping stochastic instructions leads to multiple occurrences in matrix model.") \
  X(2391, PMERR_STOC_INSTRUCT_SAME_POSITION, " Two or more stochastic instructions maps to the same position in matrix model.") \
  X(2392, PMERR_STOC_PARAM_IN_OBJECTIVE, " A stochastic parameter was not expected in the objective function.") \
  X(2393, PMERR_SAMPLE_PARAM_NOT_SET, " One of the distribution parameters of the specified sample was not set.") \
  X(2394, PMERR_BAD_STOC_INPUT, " Specified stochastic input is invalid.") \
  X(2577, PMERR_MPS_MISSING_ROWS, "Missing ROWS tag in the MPS file.") \
  X(2578, PMERR_MPS_MISSING_COLUMNS, "Missing COLUMNS tag in the MPS file.") \
  X(2579, PMERR_MPS_MISSING_RHS, "Missing RHS tag in the MPS file.") \
  X(2580, PMERR_MPS_MISSING_ENDATA, "Missing ENDATA tag in the MPS file.") \
  X(2581, PMERR_MPS_ROW_MISSING_VALUE, "Missing value in the ROW section of the MPS file.") \
  X(2582, PMERR_MPS_ROW_EXTRA_VALUE, "Extra value in the ROW section of the MPS file.") \
  X(2583, PMERR_MPS_COL_MISSING_VALUE, "Missing value in the COLUMNS section of the MPS file.") \
  X(2584, PMERR_MPS_COL_EXTRA_VALUE, "Extra value in the COLUNMS section of the MPS file.") \
  X(2585, PMERR_MPS_RHS_MISSING_VALUE, "Missing value in the RHS section of the MPS file.") \
  X(2586, PMERR_MPS_RHS_EXTRA_VALUE, "Extra value in the RHS section of the MPS file.") \
  X(2587, PMERR_MPS_BND_MISSING_VALUE, "Missing value in the BOUNDS section of the MPS file.") \
  X(2588, PMERR_MPS_BND_EXTRA_VALUE, "Extra value in the BOUNDS section of the MPS file.") \
  X(2589, PMERR_MPS_INTEGER, "Integer variables in the MPS file.") \
  X(2590, PMERR_MPS_BINARY, "Binary variables in the MPS file.") \
  X(2591, PMERR_MPS_SEMICONT, "Semi continuous variables in the MPS file.") \
  X(2592, PMERR_MPS_BND_UNKNOWN_TAG, "Unknown tag in the BOUNDS section of the MPS file.") \
  X(2593, PMERR_MPS_MULTIPLE_OBJ, "Multiple objective funtion rows in the ROWS section of the MPS file.") \
  X(2594, PMERR_SUBPROBLEM_FAILED, "Could not solve the current sub-problem.") \
  X(2595, PMERR_BINSOL_WRITE, "Could not write to binary solution file.") \
  X(2596, PMERR_BINSOL_READ, "Could not read from binary solution file.") \
  X(2597, PMERR_READ_PAST_EOF, "Trying to read past the end of file.") \
  X(2700, PMERR_SCRIPT, "Scripting engine error.")

#define PM_ERROR_ENUM_ENTRY_(code, name, text) name = code,
enum PMerrorCode { PM_ERROR_TABLE(PM_ERROR_ENUM_ENTRY_) PMERR_LAST_ = 2751 };
#undef PM_ERROR_ENUM_ENTRY_

/* ------------------------------------------------------------------------ */
/* Operator codes of instruction lists.                                      */
/* X(code, name): the one table of the codes and their names (the names are  */
/* the words the model files use). 1096 and 1097 are unnamed one-operand     */
/* functions; 1099 is no operator.                                           */
/* ------------------------------------------------------------------------ */
#define PM_INSTRUCTION_CODE_TABLE(X) \
  X(1001, EP_PLUS) \
  X(1002, EP_MINUS) \
  X(1003, EP_MULTIPLY) \
  X(1004, EP_DIVIDE) \
  X(1005, EP_POWER) \
  X(1006, EP_EQUAL) \
  X(1007, EP_NOT_EQUAL) \
  X(1008, EP_LTOREQ) \
  X(1009, EP_GTOREQ) \
  X(1010, EP_LTHAN) \
  X(1011, EP_GTHAN) \
  X(1012, EP_AND) \
  X(1013, EP_OR) \
  X(1014, EP_NOT) \
  X(1015, EP_PERCENT) \
  X(1016, EP_POSATE) \
  X(1017, EP_NEGATE) \
  X(1018, EP_ABS) \
  X(1019, EP_SQRT) \
  X(1020, EP_LOG) \
  X(1021, EP_LN) \
  X(1022, EP_PI) \
  X(1023, EP_SIN) \
  X(1024, EP_COS) \
  X(1025, EP_TAN) \
  X(1026, EP_ATAN2) \
  X(1027, EP_ATAN) \
  X(1028, EP_ASIN) \
  X(1029, EP_ACOS) \
  X(1030, EP_EXP) \
  X(1031, EP_MOD) \
  X(1032, EP_FALSE) \
  X(1033, EP_TRUE) \
  X(1034, EP_IF) \
  X(1035, EP_PSN) \
  X(1036, EP_PSL) \
  X(1037, EP_LGM) \
  X(1038, EP_SIGN) \
  X(1039, EP_FLOOR) \
  X(1040, EP_FPA) \
  X(1041, EP_FPL) \
  X(1042, EP_PEL) \
  X(1043, EP_PEB) \
  X(1044, EP_PPS) \
  X(1045, EP_PPL) \
  X(1046, EP_PTD) \
  X(1047, EP_PCX) \
  X(1048, EP_WRAP) \
  X(1049, EP_PBNO) \
  X(1050, EP_PFS) \
  X(1051, EP_PFD) \
  X(1052, EP_PHG) \
  X(1053, EP_RAND) \
  X(1054, EP_USER) \
  X(1055, EP_SUM) \
  X(1056, EP_AVG) \
  X(1057, EP_MIN) \
  X(1058, EP_MAX) \
  X(1059, EP_NPV) \
  X(1060, EP_VAND) \
  X(1061, EP_VOR) \
  X(1062, EP_PUSH_NUM) \
  X(1063, EP_PUSH_VAR) \
  X(1064, EP_NORMDENS) \
  X(1065, EP_NORMINV) \
  X(1066, EP_TRIAINV) \
  X(1067, EP_EXPOINV) \
  X(1068, EP_UNIFINV) \
  X(1069, EP_MULTINV) \
  X(1070, EP_USRCOD) \
  X(1071, EP_SUMPROD) \
  X(1072, EP_SUMIF) \
  X(1073, EP_VLOOKUP) \
  X(1074, EP_VPUSH_NUM) \
  X(1075, EP_VPUSH_VAR) \
  X(1076, EP_VMULT) \
  X(1077, EP_SQR) \
  X(1078, EP_SINH) \
  X(1079, EP_COSH) \
  X(1080, EP_TANH) \
  X(1081, EP_ASINH) \
  X(1082, EP_ACOSH) \
  X(1083, EP_ATANH) \
  X(1084, EP_LOGB) \
  X(1085, EP_LOGX) \
  X(1086, EP_LNX) \
  X(1087, EP_TRUNC) \
  X(1088, EP_NORMSINV) \
  X(1089, EP_INT) \
  X(1090, EP_PUSH_STR) \
  X(1091, EP_VPUSH_STR) \
  X(1092, EP_PUSH_SPAR) \
  X(1093, EP_NORMPDF) \
  X(1094, EP_NORMCDF) \
  X(1095, EP_LSQ) \
  X(1098, EP_XEXPNAX) \
  X(1100, EP_PBT) \
  X(1101, EP_PBTINV) \
  X(1102, EP_PBNINV) \
  X(1103, EP_PCC) \
  X(1104, EP_PCCINV) \
  X(1105, EP_PCXINV) \
  X(1106, EP_EXPN) \
  X(1107, EP_PFDINV) \
  X(1108, EP_PGA) \
  X(1109, EP_PGAINV) \
  X(1110, EP_PGE) \
  X(1111, EP_PGEINV) \
  X(1112, EP_PGU) \
  X(1113, EP_PGUINV) \
  X(1114, EP_PHGINV) \
  X(1115, EP_PLA) \
  X(1116, EP_PLAINV) \
  X(1117, EP_PLG) \
  X(1118, EP_PLGINV) \
  X(1119, EP_LGT) \
  X(1120, EP_LGTINV) \
  X(1121, EP_LGNM) \
  X(1122, EP_LGNMINV) \
  X(1123, EP_NGBN) \
  X(1124, EP_NGBNINV) \
  X(1125, EP_NRM) \
  X(1126, EP_PPT) \
  X(1127, EP_PPTINV) \
  X(1128, EP_PPSINV) \
  X(1129, EP_PTDINV) \
  X(1130, EP_TRIAN) \
  X(1131, EP_UNIFM) \
  X(1132, EP_PWB) \
  X(1133, EP_PWBINV) \
  X(1134, EP_NRMINV) \
  X(1135, EP_TRIANINV) \
  X(1136, EP_EXPNINV) \
  X(1137, EP_UNIFMINV) \
  X(1138, EP_MLTNMINV) \
  X(1139, EP_BTDENS) \
  X(1140, EP_BNDENS) \
  X(1141, EP_CCDENS) \
  X(1142, EP_CXDENS) \
  X(1143, EP_EXPDENS) \
  X(1144, EP_FDENS) \
  X(1145, EP_GADENS) \
  X(1146, EP_GEDENS) \
  X(1147, EP_GUDENS) \
  X(1148, EP_HGDENS) \
  X(1149, EP_LADENS) \
  X(1150, EP_LGDENS) \
  X(1151, EP_LGTDENS) \
  X(1152, EP_LGNMDENS) \
  X(1153, EP_NGBNDENS) \
  X(1154, EP_NRMDENS) \
  X(1155, EP_PTDENS) \
  X(1156, EP_PSDENS) \
  X(1157, EP_TDENS) \
  X(1158, EP_TRIADENS) \
  X(1159, EP_UNIFDENS) \
  X(1160, EP_WBDENS) \
  X(1161, EP_RADIANS) \
  X(1162, EP_DEGREES) \
  X(1163, EP_ROUND) \
  X(1164, EP_ROUNDUP) \
  X(1165, EP_ROUNDDOWN) \
  X(1166, EP_ERF) \
  X(1167, EP_PBN) \
  X(1168, EP_PBB) \
  X(1169, EP_PBBINV) \
  X(1170, EP_BBDENS) \
  X(1171, EP_PSS) \
  X(1172, EP_SSDENS) \
  X(1173, EP_SSINV) \
  X(1174, EP_POSD) \
  X(1175, EP_SETS) \
  X(1176, EP_CARD) \
  X(1177, EP_STDEV) \
  X(1178, EP_LMTD) \
  X(1179, EP_RLMTD) \
  X(1180, EP_LOGIT) \
  X(1181, EP_ALLDIFF) \
  X(1182, EP_SIGNPOWER) \
  X(1183, EP_QUADPROD) \
  X(1184, EP_ATAN2R) \
  X(1185, EP_XPOWDIVAB) \
  X(1186, EP_LOGABEXPX) \
  X(1187, EP_LOGSUMEXP) \
  X(1188, EP_LOGSUMAEXP) \
  X(1189, EP_EXPMODIV) \
  X(1190, EP_POWERUTILITY) \
  X(1191, EP_POLYNOMIAL) \
  X(1192, EP_CENSOR)

#define PM_INSTRUCTION_ENUM_ENTRY_(code, name) name = code,
enum PMinstructionCode { PM_INSTRUCTION_CODE_TABLE(PM_INSTRUCTION_ENUM_ENTRY_) EP_LAST_ = 1192 };
#undef PM_INSTRUCTION_ENUM_ENTRY_

/* Error codes that have no default message text. */
enum PMerrorCodeNoText {
  PMERR_INVALID_VARTYPE = 2041, /* a variable type letter is not C, B, I or S */
  PMERR_SINGULAR_MATRIX = 2598  /* a dense matrix is singular */
};

/* ------------------------------------------------------------------------ */
/* Error messages                                                            */
/* ------------------------------------------------------------------------ */

/* Writes the message text of nErrorCode into pachMessage, which must hold
 * PM_MAX_ERRMSG_LENGTH characters. pEnv may be NULL: the texts then come from
 * "pmerr.txt" in the current folder, or from the built-in defaults.
 * Codes below 0 or above 2750 give "Unknown error." and PMERR_INVALID_ERRORCODE. */
PM_API int PMgetErrorMessage(pPMenv pEnv, int nErrorCode, char *pachMessage);
/* Copies the model's last file-error text (at most PM_MAX_ERRMSG_LENGTH - 1
 * characters) into pachMessage and its line into *pnLine; an empty text and
 * line 0 for a NULL model or when there is none. Always returns 0. */
PM_API int PMgetFileError(pPMmodel pModel, int *pnLine, char *pachMessage);


/* ------------------------------------------------------------------------ */
/* Time                                                                      */
/* ------------------------------------------------------------------------ */

/* Processor time of the calling process in seconds. */
PM_API double PMgetTic(void);

/* ------------------------------------------------------------------------ */
/* Path names                                                                */
/* ------------------------------------------------------------------------ */

/* Splits pszPath into its last directory name (lowered; may be NULL), file
 * name and directory path (may be NULL). Each buffer must hold
 * strlen(pszPath) + 2 characters; pachFile must be empty on entry. */
PM_API int PMbreakPathName(const char *pszPath, char *pachLastDir, char *pachFile,
                           char *pachDir);

/* Splits pszPath into directory and file name; NULL when an argument is
 * NULL, else non-NULL. Buffers as for PMbreakPathName. */
PM_API char *PMbreakFullPathName(const char *pszPath, char *pachDir, char *pachFile);

/* ------------------------------------------------------------------------ */
/* Platform                                                                  */
/* ------------------------------------------------------------------------ */

/* Writes the build's platform code letter into *pchCode and its platform
 * text into pachText (either may be NULL). */
PM_API int PMgetLibArch(char *pachText, char *pchCode);

/* ------------------------------------------------------------------------ */
/* Environments                                                              */
/* ------------------------------------------------------------------------ */

/* Log function of an environment: receives every environment log line. */
typedef void (*PMenvLogFunc)(pPMenv pEnv, const char *szLine, void *pUserData);
/* Exit function of an environment, handed to an installed outside solver. */
typedef void (*PMenvExitFunc)(pPMenv pEnv, const char *szMessage, int nErrorCode,
                              void *pUserData);
/* Log function of a model. */
typedef void (*PMmodelLogFunc)(pPMmodel pModel, const char *szLine, void *pUserData);

/* Flag of PMcreateEnvProdCodeMask: do not load the technical-analysis library. */
#define PM_ENVFLAG_NO_ZEFTA 0x80000

/* Creates an environment; the error code goes to *pnErrorcode (0 on
 * success). szText is accepted and not used. */
PM_API pPMenv PMcreateEnv(int *pnErrorcode, const char *szText);
PM_API pPMenv PMcreateEnvProdCode(int *pnErrorcode, const char *szText, const char *szCode,
                                  int *pnCode);
PM_API pPMenv PMcreateEnvProdCodeMask(int *pnErrorcode, const char *szText, const char *szCode,
                                      int *pnCode, int nFlags);
/* Deletes the environment with its models; sets *pEnv to NULL. */
PM_API int PMdeleteEnv(pPMenv *pEnv);
PM_API int PMsetEnvExitFunc(pPMenv pEnv, PMenvExitFunc pfExit, void *pUserData);
/* First model of the environment that has a log function, or NULL. */
PM_API pPMmodel PMgetEnvLogModel(pPMenv pEnv);
/* Environment handle of the technical-analysis library, or NULL. */
PM_API void *PMgetZeftaEnv(pPMenv pEnv);
/* Copies the compiler information (one line, or six with nVerbose) into
 * szBuffer, which holds 2048 characters; returns szBuffer (NULL for NULL
 * arguments). */
PM_API char *PMgetCComInfo(pPMenv pEnv, char *szBuffer, int nVerbose);

/* Environment log line (level 0 prints nothing; 8 reaches standard output
 * when no log function takes it). Returns the length of the text. */
PM_API int PMlogenv(pPMenv pEnv, int nLevel, const char *szFormat, ...);

/* ------------------------------------------------------------------------ */
/* Outside libraries                                                         */
/* ------------------------------------------------------------------------ */

/* Records the file name of an outside library type (NULL, empty or a name
 * starting with a blank: the platform default) and loads it. */
PM_API int PMsetXSolverLibrary(pPMenv pEnv, int nType, const char *szLibrary);
/* File name of the loaded Gurobi (2, 4), CONOPT (10) or HiGHS (14, 16)
 * library; szLibrary holds 255 characters. */
PM_API int PMgetXSolverLibrary(pPMenv pEnv, int nType, char *szLibrary);
/* Platform default file name of a library type; szLibrary holds 255 characters. */
PM_API int PMgetPlatformSpecificDllName(int nType, char *szLibrary);
PM_API int PMgetXSolverVersion(pPMenv pEnv, int nType, int *pnMajor, int *pnMinor,
                               int *pnTechnical);

/* ------------------------------------------------------------------------ */
/* Models                                                                    */
/* ------------------------------------------------------------------------ */

PM_API pPMmodel PMcreateModel(pPMenv pEnv, int *pnErrorcode);
/* Deletes the model; sets *pModel to NULL (0 also for a NULL model). */
PM_API int PMdeleteModel(pPMmodel *pModel);

/* ------------------------------------------------------------------------ */
/* Parameters                                                                */
/* ------------------------------------------------------------------------ */

#define PM_INT_PARAMETER_TYPE 4
#define PM_DOUBLE_PARAMETER_TYPE 8
#define PM_PARCLASS_TUNPAR 0x4
#define PM_PARCLASS_ENV 0x400

PM_API int PMsetModelIntParameter(pPMmodel pModel, int nParameter, int nValue);
PM_API int PMsetModelDouParameter(pPMmodel pModel, int nParameter, double dValue);
PM_API int PMgetModelIntParameter(pPMmodel pModel, int nParameter, int *pnValue);
PM_API int PMgetModelDouParameter(pPMmodel pModel, int nParameter, double *pdValue);
PM_API int PMsetEnvIntParameter(pPMenv pEnv, int nParameter, int nValue);
PM_API int PMsetEnvDouParameter(pPMenv pEnv, int nParameter, double dValue);
PM_API int PMgetEnvIntParameter(pPMenv pEnv, int nParameter, int *pnValue);
PM_API int PMgetEnvDouParameter(pPMenv pEnv, int nParameter, double *pdValue);
/* Untyped forms for the fixed-block parameters: pvValue points to an int for
 * a PM_IPARAM_* id and to a double for a PM_DPARAM_* id. */
PM_API int PMsetModelParameter(pPMmodel pModel, int nParameter, void *pvValue);
PM_API int PMgetModelParameter(pPMmodel pModel, int nParameter, void *pvValue);
PM_API int PMsetEnvParameter(pPMenv pEnv, int nParameter, void *pvValue);
PM_API int PMgetEnvParameter(pPMenv pEnv, int nParameter, void *pvValue);
/* Valid range of a parameter; either output may be NULL. */
PM_API int PMgetIntParameterRange(pPMmodel pModel, int nParameter, int *pnMin, int *pnMax);
PM_API int PMgetDouParameterRange(pPMmodel pModel, int nParameter, double *pdMin,
                                  double *pdMax);
/* Stochastic parameters (ids 6600 to 6649): pvValue points to an int, a
 * double or a text (PM_SPARAM_*, at most 255 characters) by the id. */
PM_API int PMsetModelStocParameter(pPMmodel pModel, int nParameter, void *pvValue);
PM_API int PMgetModelStocParameter(pPMmodel pModel, int nParameter, void *pvValue);
PM_API int PMsetEnvStocParameter(pPMenv pEnv, int nParameter, void *pvValue);
PM_API int PMgetEnvStocParameter(pPMenv pEnv, int nParameter, void *pvValue);
PM_API int PMsetModelStocDouParameter(pPMmodel pModel, int nParameter, double dValue);
PM_API int PMsetModelStocIntParameter(pPMmodel pModel, int nParameter, int nValue);
PM_API int PMgetModelStocDouParameter(pPMmodel pModel, int nParameter, double *pdValue);
PM_API int PMgetModelStocIntParameter(pPMmodel pModel, int nParameter, int *pnValue);

/* One row of a parameter table (the library's own record). */
struct PamItem;
/* Reads the rows' parameters from a key file of "NAME = value" lines and
 * sets them on the model or environment; nRows rows of paRows are read. */
PM_API int PMloadModelParameter(pPMmodel pModel, const char *szFile, int nRows,
                                const struct PamItem *paRows);
PM_API int PMloadEnvParameter(pPMenv pEnv, const char *szFile, int nRows,
                              const struct PamItem *paRows);
/* Reference model whose equal values PMloadModelParameter does not report. */
PM_API int PMsetParModel(pPMmodel pModel, pPMmodel pRefModel);

/* Parameter ids. Regenerate after changing the catalogue with
 *   PEMLO_UPDATE_PARAM_IDS=1 core_tests --gtest_filter=ParamHeader.*   */
/* BEGIN PARAMETER IDS (generated from src/core/param/param_catalogue.inc) */
#define PM_IPARAM_VER_MAJOR 990
#define PM_IPARAM_VER_MINOR 991
#define PM_IPARAM_VER_BUILD 992
#define PM_IPARAM_VER_REVISION 993
#define PM_IPARAM_VER_NUMBER 999
#define PM_IPARAM_OBJSENSE 1022
#define PM_DPARAM_CALLBACKFREQ 1023
#define PM_DPARAM_OBJPRINTMUL 1024
#define PM_IPARAM_CHECK_FOR_ERRORS 1025
#define PM_IPARAM_ALLOW_CNTRLBREAK 1026
#define PM_IPARAM_DECOMPOSITION_TYPE 1027
#define PM_IPARAM_BARRIER_SOLVER 1033
#define PM_IPARAM_MPS_OBJ_WRITESTYLE 1036
#define PM_IPARAM_SOL_REPORT_STYLE 1038
#define PM_IPARAM_INSTRUCT_LOADTYPE 1039
#define PM_IPARAM_STRING_LENLMT 1042
#define PM_IPARAM_USE_NAMEDATA 1043
#define PM_IPARAM_COPY_MODE 1046
#define PM_IPARAM_SBD_NUM_THREADS 1047
#define PM_IPARAM_NUM_THREADS 1048
#define PM_IPARAM_MULTITHREAD_MODE 1049
#define PM_IPARAM_FIND_BLOCK 1050
#define PM_IPARAM_PROFILER_LEVEL 1051
#define PM_IPARAM_INSTRUCT_READMODE 1052
#define PM_IPARAM_INSTRUCT_SUBOUT 1053
#define PM_IPARAM_SOLPOOL_LIM 1054
#define PM_IPARAM_FIND_SYMMETRY_LEVEL 1055
#define PM_IPARAM_FIND_SYMMETRY_PRINT_LEVEL 1056
#define PM_IPARAM_TUNER_PRINT_LEVEL 1057
#define PM_IPARAM_DEFAULT_SEED 1058
#define PM_IPARAM_XSOLVER_LOG_LEVEL 1059
#define PM_IPARAM_SOLVER_IUSOL 1251
#define PM_IPARAM_SOLVER_TIMLMT 1252
#define PM_DPARAM_SOLVER_CUTOFFVAL 1253
#define PM_DPARAM_SOLVER_FEASTOL 1254
#define PM_IPARAM_SOLVER_RESTART 1255
#define PM_IPARAM_SOLVER_IPMSOL 1256
#define PM_DPARAM_SOLVER_OPTTOL 1257
#define PM_IPARAM_SOLVER_USECUTOFFVAL 1258
#define PM_IPARAM_SOLVER_PRE_ELIM_FILL 1259
#define PM_DPARAM_SOLVER_TIMLMT 1260
#define PM_IPARAM_SOLVER_CONCURRENT_OPTMODE 1261
#define PM_DPARAM_SOLVER_PERT_FEASTOL 1262
#define PM_IPARAM_SOLVER_PARTIALSOL_LEVEL 1263
#define PM_IPARAM_SOLVER_MODE 1264
#define PM_IPARAM_SOLVER_METHOD 1265
#define PM_IPARAM_SOLVER_DUALSOL 1266
#define PM_IPARAM_IIS_ANALYZE_LEVEL 1550
#define PM_IPARAM_IUS_ANALYZE_LEVEL 1551
#define PM_IPARAM_IIS_TOPOPT 1552
#define PM_IPARAM_IIS_REOPT 1553
#define PM_IPARAM_IIS_USE_SFILTER 1554
#define PM_IPARAM_IIS_PRINT_LEVEL 1555
#define PM_IPARAM_IIS_INFEAS_NORM 1556
#define PM_IPARAM_IIS_ITER_LIMIT 1557
#define PM_DPARAM_IIS_ITER_LIMIT 1558
#define PM_IPARAM_IIS_TIME_LIMIT 1559
#define PM_IPARAM_IIS_METHOD 1560
#define PM_IPARAM_IIS_USE_EFILTER 1561
#define PM_IPARAM_IIS_USE_GOP 1562
#define PM_IPARAM_IIS_NUM_THREADS 1563
#define PM_IPARAM_IIS_GETMODE 1564
#define PM_IPARAM_FMT_ISSQL 1590
#define PM_IPARAM_NLP_SOLVE_AS_LP 2500
#define PM_IPARAM_NLP_SOLVER 2501
#define PM_IPARAM_NLP_SUBSOLVER 2502
#define PM_IPARAM_NLP_PRINTLEVEL 2503
#define PM_DPARAM_NLP_PSTEP_FINITEDIFF 2504
#define PM_IPARAM_NLP_DERIV_DIFFTYPE 2505
#define PM_DPARAM_NLP_FEASTOL 2506
#define PM_DPARAM_NLP_REDGTOL 2507
#define PM_IPARAM_NLP_USE_CRASH 2508
#define PM_IPARAM_NLP_USE_STEEPEDGE 2509
#define PM_IPARAM_NLP_USE_SLP 2510
#define PM_IPARAM_NLP_USE_SELCONEVAL 2511
#define PM_IPARAM_NLP_PRELEVEL 2512
#define PM_IPARAM_NLP_ITRLMT 2513
#define PM_IPARAM_NLP_LINEARZ 2514
#define PM_IPARAM_NLP_LINEARITY 2515
#define PM_IPARAM_NLP_STARTPOINT 2516
#define PM_IPARAM_NLP_CONVEXRELAX 2517
#define PM_IPARAM_NLP_CR_ALG_REFORM 2518
#define PM_IPARAM_NLP_QUADCHK 2519
#define PM_IPARAM_NLP_AUTODERIV 2520
#define PM_IPARAM_NLP_MAXLOCALSEARCH 2521
#define PM_IPARAM_NLP_CONVEX 2522
#define PM_IPARAM_NLP_CONOPT_VER 2523
#define PM_IPARAM_NLP_USE_PEMLO_CRASH 2524
#define PM_IPARAM_NLP_STALL_ITRLMT 2525
#define PM_IPARAM_NLP_AUTOHESS 2526
#define PM_IPARAM_NLP_FEASCHK 2527
#define PM_DPARAM_NLP_ITRLMT 2528
#define PM_IPARAM_NLP_MAXSUP 2529
#define PM_IPARAM_NLP_MSW_SOLIDX 2530
#define PM_IPARAM_NLP_ITERS_PER_LOGLINE 2531
#define PM_IPARAM_NLP_MAX_RETRY 2532
#define PM_IPARAM_NLP_MSW_NORM 2533
#define PM_IPARAM_NLP_MSW_POPSIZE 2534
#define PM_IPARAM_NLP_MSW_MAXPOP 2535
#define PM_IPARAM_NLP_MSW_MAXNOIMP 2536
#define PM_IPARAM_NLP_MSW_FILTMODE 2537
#define PM_DPARAM_NLP_MSW_POXDIST_THRES 2538
#define PM_DPARAM_NLP_MSW_EUCDIST_THRES 2539
#define PM_DPARAM_NLP_MSW_XNULRAD_FACTOR 2540
#define PM_DPARAM_NLP_MSW_XKKTRAD_FACTOR 2541
#define PM_IPARAM_NLP_MAXLOCALSEARCH_TREE 2542
#define PM_IPARAM_NLP_MSW_NUM_THREADS 2543
#define PM_IPARAM_NLP_MSW_RG_SEED 2544
#define PM_IPARAM_NLP_MSW_PREPMODE 2545
#define PM_IPARAM_NLP_MSW_RMAPMODE 2546
#define PM_IPARAM_NLP_XSMODE 2547
#define PM_DPARAM_NLP_MSW_OVERLAP_RATIO 2548
#define PM_DPARAM_NLP_INF 2549
#define PM_IPARAM_NLP_IPM2GRG 2550
#define PM_IPARAM_NLP_USE_SDP 2551
#define PM_IPARAM_NLP_LINEARZ_QX_CONSISTENT 2552
#define PM_DPARAM_NLP_CUTOFFOBJ 2553
#define PM_IPARAM_NLP_USECUTOFFOBJ 2554
#define PM_IPARAM_NLP_CONIC_REFORM 2555
#define PM_IPARAM_NLP_QP_REFORM_LEVEL 2556
#define PM_IPARAM_NLP_NLOPT_ALGO 2557
#define PM_DPARAM_IPM_TOL_INFEAS 3150
#define PM_DPARAM_IPM_TOL_PATH 3151
#define PM_DPARAM_IPM_TOL_PFEAS 3152
#define PM_DPARAM_IPM_TOL_REL_STEP 3153
#define PM_DPARAM_IPM_TOL_PSAFE 3154
#define PM_DPARAM_IPM_TOL_DFEAS 3155
#define PM_DPARAM_IPM_TOL_DSAFE 3156
#define PM_DPARAM_IPM_TOL_MU_RED 3157
#define PM_DPARAM_IPM_BASIS_REL_TOL_S 3158
#define PM_DPARAM_IPM_BASIS_TOL_S 3159
#define PM_DPARAM_IPM_BASIS_TOL_X 3160
#define PM_DPARAM_IPM_BI_LU_TOL_REL_PIV 3161
#define PM_DPARAM_IPM_CO_TOL_INFEAS 3162
#define PM_DPARAM_IPM_CO_TOL_PFEAS 3163
#define PM_DPARAM_IPM_CO_TOL_DFEAS 3164
#define PM_DPARAM_IPM_CO_TOL_MU_RED 3165
#define PM_IPARAM_IPM_MAX_ITERATIONS 3166
#define PM_IPARAM_IPM_OFF_COL_TRH 3167
#define PM_IPARAM_IPM_NUM_THREADS 3168
#define PM_IPARAM_IPM_CHECK_CONVEXITY 3169
#define PM_IPARAM_LP_SCALE 4029
#define PM_IPARAM_LP_ITRLMT 4030
#define PM_IPARAM_SPLEX_PPRICING 4031
#define PM_IPARAM_SPLEX_REFACFRQ 4032
#define PM_IPARAM_PROB_TO_SOLVE 4034
#define PM_IPARAM_LP_PRINTLEVEL 4035
#define PM_IPARAM_SPLEX_DPRICING 4037
#define PM_IPARAM_SPLEX_DUAL_PHASE 4040
#define PM_IPARAM_LP_PRELEVEL 4041
#define PM_IPARAM_SPLEX_USE_EXTERNAL 4044
#define PM_DPARAM_LP_ITRLMT 4045
#define PM_DPARAM_LP_MIN_FEASTOL 4060
#define PM_DPARAM_LP_MAX_FEASTOL 4061
#define PM_DPARAM_LP_MIN_OPTTOL 4062
#define PM_DPARAM_LP_MAX_OPTTOL 4063
#define PM_DPARAM_LP_MIN_PIVTOL 4064
#define PM_DPARAM_LP_MAX_PIVTOL 4065
#define PM_DPARAM_LP_AIJ_ZEROTOL 4066
#define PM_DPARAM_LP_PIV_ZEROTOL 4067
#define PM_DPARAM_LP_PIV_BIGTOL 4068
#define PM_DPARAM_LP_BIGM 4069
#define PM_DPARAM_LP_BNDINF 4070
#define PM_DPARAM_LP_INFINITY 4071
#define PM_IPARAM_LP_PPARTIAL 4072
#define PM_IPARAM_LP_DPARTIAL 4073
#define PM_IPARAM_LP_DRATIO 4074
#define PM_IPARAM_LP_PRATIO 4075
#define PM_IPARAM_LP_RATRANGE 4076
#define PM_IPARAM_LP_DPSWITCH 4077
#define PM_IPARAM_LP_PALLOC 4078
#define PM_IPARAM_LP_PRTFG 4079
#define PM_IPARAM_LP_OPRFREE 4080
#define PM_IPARAM_LP_SPRINT_SUB 4081
#define PM_IPARAM_LP_XMODE 4082
#define PM_IPARAM_LP_PCOLAL_FACTOR 4083
#define PM_IPARAM_LP_MAXMERGE 4084
#define PM_DPARAM_LP_PERTFACT 4085
#define PM_DPARAM_LP_DYNOBJFACT 4086
#define PM_IPARAM_LP_DYNOBJMODE 4087
#define PM_DPARAM_LP_MERGEFACT 4088
#define PM_IPARAM_LP_UMODE 4089
#define PM_IPARAM_LP_SPRINT_MAXPASS 4090
#define PM_IPARAM_LP_SPRINT_COLFACT 4091
#define PM_IPARAM_LP_BASRECOV_METHOD 4092
#define PM_IPARAM_LP_BASPOLISH_ITRLMT 4093
#define PM_IPARAM_LP_BASPOLISH_DEPTH 4094
#define PM_IPARAM_LP_BASPOLISH_MODE 4095
#define PM_IPARAM_LU_NUM_CANDITS 4800
#define PM_IPARAM_LU_MAX_UPDATES 4801
#define PM_IPARAM_LU_PRINT_LEVEL 4802
#define PM_IPARAM_LU_UPDATE_TYPE 4803
#define PM_IPARAM_LU_MODE 4804
#define PM_IPARAM_LU_PIVMOD 4806
#define PM_DPARAM_LU_EPS_DIAG 4900
#define PM_DPARAM_LU_EPS_NONZ 4901
#define PM_DPARAM_LU_EPS_PIVABS 4902
#define PM_DPARAM_LU_EPS_PIVREL 4903
#define PM_DPARAM_LU_INI_RCOND 4904
#define PM_DPARAM_LU_SPVTOL_UPDATE 4905
#define PM_DPARAM_LU_SPVTOL_FTRAN 4906
#define PM_DPARAM_LU_SPVTOL_BTRAN 4907
#define PM_IPARAM_LU_CORE 4908
#define PM_IPARAM_MIP_TIMLIM 5300
#define PM_IPARAM_MIP_AOPTTIMLIM 5301
#define PM_IPARAM_MIP_LSOLTIMLIM 5302
#define PM_IPARAM_MIP_PRELEVEL 5303
#define PM_IPARAM_MIP_NODESELRULE 5304
#define PM_DPARAM_MIP_INTTOL 5305
#define PM_DPARAM_MIP_RELINTTOL 5306
#define PM_DPARAM_MIP_RELOPTTOL 5307
#define PM_DPARAM_MIP_PEROPTTOL 5308
#define PM_IPARAM_MIP_MAXCUTPASS_TOP 5309
#define PM_IPARAM_MIP_MAXCUTPASS_TREE 5310
#define PM_DPARAM_MIP_ADDCUTPER 5311
#define PM_DPARAM_MIP_ADDCUTPER_TREE 5312
#define PM_IPARAM_MIP_MAXNONIMP_CUTPASS 5313
#define PM_IPARAM_MIP_CUTLEVEL_TOP 5314
#define PM_IPARAM_MIP_CUTLEVEL_TREE 5315
#define PM_IPARAM_MIP_CUTTIMLIM 5316
#define PM_IPARAM_MIP_CUTDEPTH 5317
#define PM_IPARAM_MIP_CUTFREQ 5318
#define PM_IPARAM_MIP_HEULEVEL 5319
#define PM_IPARAM_MIP_PRINTLEVEL 5320
#define PM_IPARAM_MIP_PREPRINTLEVEL 5321
#define PM_DPARAM_MIP_CUTOFFOBJ 5322
#define PM_IPARAM_MIP_USECUTOFFOBJ 5323
#define PM_IPARAM_MIP_STRONGBRANCHLEVEL 5324
#define PM_IPARAM_MIP_TREEREORDERLEVEL 5325
#define PM_IPARAM_MIP_BRANCHDIR 5326
#define PM_IPARAM_MIP_TOPOPT 5327
#define PM_IPARAM_MIP_REOPT 5328
#define PM_IPARAM_MIP_SOLVERTYPE 5329
#define PM_IPARAM_MIP_KEEPINMEM 5330
#define PM_IPARAM_MIP_BRANCHRULE 5331
#define PM_DPARAM_MIP_REDCOSTFIX_CUTOFF 5332
#define PM_DPARAM_MIP_ADDCUTOBJTOL 5333
#define PM_IPARAM_MIP_HEUMINTIMLIM 5334
#define PM_IPARAM_MIP_BRANCH_PRIO 5335
#define PM_IPARAM_MIP_SCALING_BOUND 5336
#define PM_DPARAM_MIP_PSEUDOCOST_WEIGT 5337
#define PM_DPARAM_MIP_LBIGM 5338
#define PM_DPARAM_MIP_DELTA 5339
#define PM_IPARAM_MIP_DUAL_SOLUTION 5340
#define PM_IPARAM_MIP_BRANCH_LIMIT 5341
#define PM_DPARAM_MIP_ITRLIM 5342
#define PM_IPARAM_MIP_AGGCUTLIM_TOP 5343
#define PM_IPARAM_MIP_AGGCUTLIM_TREE 5344
#define PM_DPARAM_MIP_SWITCHFAC_SIM_IPM_ITER 5345
#define PM_IPARAM_MIP_ANODES_SWITCH_DF 5346
#define PM_DPARAM_MIP_ABSOPTTOL 5347
#define PM_DPARAM_MIP_MINABSOBJSTEP 5348
#define PM_IPARAM_MIP_PSEUDOCOST_RULE 5349
#define PM_IPARAM_MIP_ENUM_HEUMODE 5350
#define PM_IPARAM_MIP_PRELEVEL_TREE 5351
#define PM_DPARAM_MIP_REDCOSTFIX_CUTOFF_TREE 5352
#define PM_IPARAM_MIP_USE_INT_ZERO_TOL 5353
#define PM_IPARAM_MIP_USE_CUTS_HEU 5354
#define PM_DPARAM_MIP_BIGM_FOR_INTTOL 5355
#define PM_IPARAM_MIP_STRONGBRANCHDONUM 5366
#define PM_IPARAM_MIP_MAKECUT_INACTIVE_COUNT 5367
#define PM_IPARAM_MIP_PRE_ELIM_FILL 5368
#define PM_IPARAM_MIP_HEU_MODE 5369
#define PM_DPARAM_MIP_TIMLIM 5370
#define PM_DPARAM_MIP_AOPTTIMLIM 5371
#define PM_DPARAM_MIP_LSOLTIMLIM 5372
#define PM_DPARAM_MIP_CUTTIMLIM 5373
#define PM_DPARAM_MIP_HEUMINTIMLIM 5374
#define PM_IPARAM_MIP_FP_MODE 5375
#define PM_DPARAM_MIP_FP_WEIGHT 5376
#define PM_IPARAM_MIP_FP_OPT_METHOD 5377
#define PM_DPARAM_MIP_FP_TIMLIM 5378
#define PM_IPARAM_MIP_FP_ITRLIM 5379
#define PM_IPARAM_MIP_FP_HEU_MODE 5380
#define PM_DPARAM_MIP_OBJ_THRESHOLD 5381
#define PM_IPARAM_MIP_LOCALBRANCHNUM 5382
#define PM_DPARAM_MIP_SWITCHFAC_SIM_IPM_TIME 5383
#define PM_DPARAM_MIP_ITRLIM_SIM 5384
#define PM_DPARAM_MIP_ITRLIM_NLP 5385
#define PM_DPARAM_MIP_ITRLIM_IPM 5386
#define PM_IPARAM_MIP_MAXNUM_MIP_SOL_STORAGE 5387
#define PM_IPARAM_MIP_CONCURRENT_TOPOPTMODE 5388
#define PM_IPARAM_MIP_CONCURRENT_REOPTMODE 5389
#define PM_IPARAM_MIP_PREHEU_LEVEL 5390
#define PM_IPARAM_MIP_PREHEU_PRE_LEVEL 5391
#define PM_IPARAM_MIP_PREHEU_PRINT_LEVEL 5392
#define PM_IPARAM_MIP_PREHEU_TC_ITERLIM 5393
#define PM_IPARAM_MIP_PREHEU_DFE_VSTLIM 5394
#define PM_IPARAM_MIP_PREHEU_VAR_SEQ 5395
#define PM_IPARAM_MIP_USE_PARTIALSOL_LEVEL 5396
#define PM_IPARAM_MIP_GENERAL_MODE 5397
#define PM_IPARAM_MIP_NUM_THREADS 5398
#define PM_IPARAM_MIP_POLISH_NUM_BRANCH_NEXT 5399
#define PM_IPARAM_MIP_POLISH_MAX_BRANCH_COUNT 5400
#define PM_DPARAM_MIP_POLISH_ALPHA_TARGET 5401
#define PM_IPARAM_MIP_CONCURRENT_STRATEGY 5402
#define PM_DPARAM_MIP_BRANCH_TOP_VAL_DIFF_WEIGHT 5403
#define PM_IPARAM_MIP_BASCUTS_DONUM 5404
#define PM_IPARAM_MIP_PARA_SUB 5405
#define PM_DPARAM_MIP_PARA_RND_ITRLMT 5406
#define PM_DPARAM_MIP_PARA_INIT_NODE 5407
#define PM_IPARAM_MIP_PARA_ITR_MODE 5408
#define PM_IPARAM_MIP_PARA_FP 5409
#define PM_IPARAM_MIP_PARA_FP_MODE 5410
#define PM_IPARAM_MIP_HEU_DROP_OBJ 5411
#define PM_DPARAM_MIP_ABSCUTTOL 5412
#define PM_IPARAM_MIP_PERSPECTIVE_REFORM 5413
#define PM_IPARAM_MIP_TREEREORDERMODE 5414
#define PM_IPARAM_MIP_XSOLVER 5415
#define PM_IPARAM_MIP_BNB_TRY_BNP 5416
#define PM_IPARAM_MIP_KBEST_USE_GOP 5417
#define PM_IPARAM_MIP_SYMMETRY_MODE 5418
#define PM_IPARAM_MIP_ALLDIFF_METHOD 5419
#define PM_IPARAM_MIP_SOLLIM 5420
#define PM_IPARAM_MIP_FP_PROJECTION 5421
#define PM_IPARAM_MIP_SYMMETRY_NONZ 5422
#define PM_IPARAM_MIP_FIXINIT_ITRLIM 5423
#define PM_DPARAM_GOP_RELOPTTOL 6400
#define PM_DPARAM_GOP_FLTTOL 6401
#define PM_DPARAM_GOP_BOXTOL 6402
#define PM_DPARAM_GOP_WIDTOL 6403
#define PM_DPARAM_GOP_DELTATOL 6404
#define PM_DPARAM_GOP_BNDLIM 6405
#define PM_IPARAM_GOP_TIMLIM 6406
#define PM_IPARAM_GOP_OPTCHKMD 6407
#define PM_IPARAM_GOP_BRANCHMD 6408
#define PM_IPARAM_GOP_MAXWIDMD 6409
#define PM_IPARAM_GOP_PRELEVEL 6410
#define PM_IPARAM_GOP_POSTLEVEL 6411
#define PM_IPARAM_GOP_BBSRCHMD 6412
#define PM_IPARAM_GOP_DECOMPPTMD 6413
#define PM_IPARAM_GOP_ALGREFORMMD 6414
#define PM_IPARAM_GOP_RELBRNDMD 6415
#define PM_IPARAM_GOP_PRINTLEVEL 6416
#define PM_IPARAM_GOP_BNDLIM_MODE 6417
#define PM_IPARAM_GOP_BRANCH_LIMIT 6418
#define PM_IPARAM_GOP_CORELEVEL 6419
#define PM_IPARAM_GOP_OPT_MODE 6420
#define PM_IPARAM_GOP_HEU_MODE 6421
#define PM_IPARAM_GOP_SUBOUT_MODE 6422
#define PM_IPARAM_GOP_USE_NLPSOLVE 6423
#define PM_IPARAM_GOP_LSOLBRANLIM 6424
#define PM_IPARAM_GOP_LPSOPT 6425
#define PM_DPARAM_GOP_TIMLIM 6426
#define PM_DPARAM_GOP_BRANCH_LIMIT 6427
#define PM_IPARAM_GOP_QUADMD 6428
#define PM_IPARAM_GOP_LIM_MODE 6429
#define PM_DPARAM_GOP_ITRLIM 6430
#define PM_DPARAM_GOP_ITRLIM_SIM 6431
#define PM_DPARAM_GOP_ITRLIM_IPM 6432
#define PM_DPARAM_GOP_ITRLIM_NLP 6433
#define PM_DPARAM_GOP_ABSOPTTOL 6434
#define PM_DPARAM_GOP_PEROPTTOL 6435
#define PM_DPARAM_GOP_AOPTTIMLIM 6436
#define PM_IPARAM_GOP_LINEARZ 6437
#define PM_IPARAM_GOP_NUM_THREADS 6438
#define PM_IPARAM_GOP_MULTILINEAR 6439
#define PM_DPARAM_GOP_OBJ_THRESHOLD 6440
#define PM_IPARAM_GOP_QUAD_METHOD 6441
#define PM_IPARAM_GOP_SOLLIM 6442
#define PM_IPARAM_GOP_CMINLP 6443
#define PM_IPARAM_GOP_CONIC_REFORM 6444
#define PM_IPARAM_STOC_NSAMPLE_SPAR 6600
#define PM_IPARAM_STOC_NSAMPLE_STAGE 6601
#define PM_IPARAM_STOC_RG_SEED 6602
#define PM_IPARAM_STOC_METHOD 6603
#define PM_IPARAM_STOC_REOPT 6604
#define PM_IPARAM_STOC_TOPOPT 6605
#define PM_IPARAM_STOC_ITER_LIM 6606
#define PM_IPARAM_STOC_PRINT_LEVEL 6607
#define PM_IPARAM_STOC_DETEQ_TYPE 6608
#define PM_IPARAM_STOC_CALC_EVPI 6609
#define PM_IPARAM_STOC_SAMP_CONT_ONLY 6611
#define PM_IPARAM_STOC_BUCKET_SIZE 6612
#define PM_IPARAM_STOC_MAX_NUMSCENS 6613
#define PM_IPARAM_STOC_SHARE_BEGSTAGE 6614
#define PM_IPARAM_STOC_NODELP_PRELEVEL 6615
#define PM_DPARAM_STOC_TIME_LIM 6616
#define PM_DPARAM_STOC_RELOPTTOL 6617
#define PM_DPARAM_STOC_ABSOPTTOL 6618
#define PM_IPARAM_STOC_DEBUG_MASK 6619
#define PM_IPARAM_STOC_VARCONTROL_METHOD 6620
#define PM_IPARAM_STOC_CORRELATION_TYPE 6621
#define PM_IPARAM_STOC_WSBAS 6622
#define PM_IPARAM_STOC_ALD_OUTER_ITER_LIM 6623
#define PM_IPARAM_STOC_ALD_INNER_ITER_LIM 6624
#define PM_DPARAM_STOC_ALD_DUAL_FEASTOL 6625
#define PM_DPARAM_STOC_ALD_PRIMAL_FEASTOL 6626
#define PM_DPARAM_STOC_ALD_DUAL_STEPLEN 6627
#define PM_DPARAM_STOC_ALD_PRIMAL_STEPLEN 6628
#define PM_IPARAM_CORE_ORDER_BY_STAGE 6629
#define PM_SPARAM_STOC_FMT_NODE_NAME 6630
#define PM_SPARAM_STOC_FMT_SCENARIO_NAME 6631
#define PM_IPARAM_STOC_MAP_MPI2LP 6632
#define PM_IPARAM_STOC_AUTOAGGR 6633
#define PM_IPARAM_STOC_BENCHMARK_SCEN 6634
#define PM_DPARAM_STOC_INFBND 6635
#define PM_IPARAM_STOC_ADD_MPI 6636
#define PM_IPARAM_STOC_ELIM_FXVAR 6637
#define PM_DPARAM_STOC_SBD_OBJCUTVAL 6638
#define PM_IPARAM_STOC_SBD_OBJCUTFLAG 6639
#define PM_IPARAM_STOC_SBD_NUMCANDID 6640
#define PM_DPARAM_STOC_BIGM 6641
#define PM_IPARAM_STOC_NAMEDATA_LEVEL 6642
#define PM_IPARAM_STOC_SBD_MAXCUTS 6643
#define PM_IPARAM_STOC_DEQOPT 6644
#define PM_IPARAM_STOC_DS_SUBFORM 6645
#define PM_DPARAM_STOC_REL_PSTEPTOL 6646
#define PM_DPARAM_STOC_REL_DSTEPTOL 6647
#define PM_IPARAM_STOC_NUM_THREADS 6648
#define PM_IPARAM_STOC_DETEQ_NBLOCKS 6649
#define PM_IPARAM_SAMP_NCM_METHOD 7701
#define PM_DPARAM_SAMP_NCM_CUTOBJ 7702
#define PM_IPARAM_SAMP_NCM_DSTORAGE 7703
#define PM_DPARAM_SAMP_CDSINC 7704
#define PM_IPARAM_SAMP_SCALE 7705
#define PM_IPARAM_SAMP_NCM_ITERLIM 7706
#define PM_DPARAM_SAMP_NCM_OPTTOL 7707
#define PM_DPARAM_SAMP_CDSMAX 7708
#define PM_IPARAM_SAMP_NUM_THREADS 7738
#define PM_IPARAM_SAMP_RG_BUFFER_SIZE 7739
#define PM_DPARAM_BNP_INFBND 8010
#define PM_IPARAM_BNP_LEVEL 8011
#define PM_IPARAM_BNP_PRINT_LEVEL 8012
#define PM_DPARAM_BNP_BOX_SIZE 8013
#define PM_IPARAM_BNP_NUM_THREADS 8014
#define PM_DPARAM_BNP_SUB_ITRLMT 8015
#define PM_IPARAM_BNP_FIND_BLK 8016
#define PM_IPARAM_BNP_PRELEVEL 8017
#define PM_DPARAM_BNP_COL_LMT 8018
#define PM_DPARAM_BNP_TIMLIM 8019
#define PM_DPARAM_BNP_ITRLIM_SIM 8020
#define PM_DPARAM_BNP_ITRLIM_IPM 8021
#define PM_IPARAM_BNP_BRANCH_LIMIT 8022
#define PM_DPARAM_BNP_ITRLIM 8023
#define PM_DPARAM_GA_CXOVER_PROB 8501
#define PM_DPARAM_GA_XOVER_SPREAD 8502
#define PM_DPARAM_GA_IXOVER_PROB 8503
#define PM_DPARAM_GA_CMUTAT_PROB 8504
#define PM_DPARAM_GA_MUTAT_SPREAD 8505
#define PM_DPARAM_GA_IMUTAT_PROB 8506
#define PM_DPARAM_GA_TOL_ZERO 8507
#define PM_DPARAM_GA_TOL_PFEAS 8508
#define PM_DPARAM_GA_INF 8509
#define PM_DPARAM_GA_INFBND 8510
#define PM_DPARAM_GA_BLXA 8511
#define PM_DPARAM_GA_BLXB 8512
#define PM_IPARAM_GA_CXOVER_METHOD 8513
#define PM_IPARAM_GA_IXOVER_METHOD 8514
#define PM_IPARAM_GA_CMUTAT_METHOD 8515
#define PM_IPARAM_GA_IMUTAT_METHOD 8516
#define PM_IPARAM_GA_SEED 8517
#define PM_IPARAM_GA_NGEN 8518
#define PM_IPARAM_GA_POPSIZE 8519
#define PM_IPARAM_GA_FILEOUT 8520
#define PM_IPARAM_GA_PRINTLEVEL 8521
#define PM_IPARAM_GA_INJECT_OPT 8522
#define PM_IPARAM_GA_NUM_THREADS 8523
#define PM_IPARAM_GA_OBJDIR 8524
#define PM_DPARAM_GA_OBJSTOP 8525
#define PM_DPARAM_GA_MIGRATE_PROB 8526
#define PM_IPARAM_GA_SSPACE 8527
/* END PARAMETER IDS */
/* Bits of PM_IPARAM_IIS_ANALYZE_LEVEL. */
#define PM_NECESSARY_ROWS 1
#define PM_NECESSARY_COLS 2
#define PM_SUFFICIENT_ROWS 4
#define PM_SUFFICIENT_COLS 8
#define PM_IIS_INTS 16
#define PM_IISRANK_LTF 32
#define PM_IISRANK_DECOMP 64
#define PM_IISRANK_NNZ 128
#define PM_IISLIMIT_MIS 256
/* Values of PM_IPARAM_IIS_METHOD. */
#define PM_IIS_DEFAULT 0
#define PM_IIS_DEL_FILTER 1
#define PM_IIS_ADD_FILTER 2
#define PM_IIS_GBS_FILTER 3
#define PM_IIS_DFBS_FILTER 4
#define PM_IIS_FSC_FILTER 5
#define PM_IIS_ELS_FILTER 6
/* Values of PM_IPARAM_IIS_INFEAS_NORM. */
#define PM_IIS_NORM_FREE 0
#define PM_IIS_NORM_ONE 1
#define PM_IIS_NORM_INFINITY 2

/* ------------------------------------------------------------------------ */
/* Statistics: distributions and dense matrices */
/* ------------------------------------------------------------------------ */
/* Dense matrices are arrays of doubles. The PMgetMatrix* family, PMgetEigs,
 * PMgetEigg, PMcalcSVDDense and PMregress take row-major arrays (element
 * (i, j) of an m x n matrix at i*n + j); PMcalcCholDense and PMcalcQRDense
 * take LAPACK's column-major order. A triangle letter 'U' names the elements
 * (i, j) with j >= i of the row-major matrix, 'L' those with j <= i.
 * A singular matrix gives the code 2598. */

/* Inverse of the n x n matrix A. */
PM_API int PMgetMatrixInverse(int nRows, const double *padA, double *padAinv);
/* Inverse of the symmetric A of which only the triangle chUpLo ('U' or 'L'
 * exactly) is read; Ainv receives the full inverse. */
PM_API int PMgetMatrixInverseSY(int nRows, char chUpLo, const double *padA, double *padAinv);
/* B (nCols x nRows) = transpose of A (nRows x nCols); always 0. */
PM_API int PMgetMatrixTranspose(int nRows, int nCols, const double *padA, double *padB);
/* Determinant of A; a singular A gives 0.0 with code 0. */
PM_API int PMgetMatrixDeterminant(int nRows, const double *padA, double *pdDet);
/* A = P L U with k = min(m, n): L (m x k), U (k x n), the 0-based row
 * interchanges in panP (k entries; may be NULL, L's rows are then
 * interchanged so that A = L U), LAPACK's info in *pnInfo (may be NULL). */
PM_API int PMgetMatrixLUFactor(int nRows, int nCols, const double *padA, int *panP,
                               double *padL, double *padU, int *pnInfo);
/* A = Q R: Q (m x m) orthogonal, R (m x n) upper trapezoidal. */
PM_API int PMgetMatrixQRFactor(int nRows, int nCols, const double *padA, double *padQ,
                               double *padR);
/* Cholesky factor of A in the triangle chUpLo of C ('U': A = U'U, 'L':
 * A = LL'); the other triangle keeps A's values. 2018 when A is not
 * positive definite; LAPACK's info in *pnInfo (may be NULL). */
PM_API int PMgetMatrixCholFactor(int nRows, char chUpLo, const double *padA, double *padC,
                                 int *pnInfo);
/* A = U diag(S) V': U (m x m), S (min(m, n), descending), V (n x n), the
 * singular vectors as the columns of U and V. */
PM_API int PMgetMatrixSVDFactor(int nRows, int nCols, const double *padA, double *padU,
                                double *padS, double *padV);
/* Triangular solves with the triangle pszUpLo of A: FSolve solves
 * A'x = alpha b ('N') or A x = alpha b ('T'), BSolve A x = alpha b ('N') or
 * A'x = alpha b ('T'); pszDiag 'U' takes a unit diagonal. */
PM_API int PMgetMatrixFSolve(const char *pszUpLo, const char *pszTrans, const char *pszDiag,
                             int nRows, double dAlpha, const double *padA, const double *padB,
                             double *padX);
PM_API int PMgetMatrixBSolve(const char *pszUpLo, const char *pszTrans, const char *pszDiag,
                             int nRows, double dAlpha, const double *padA, const double *padB,
                             double *padX);
/* X = B, then the triangular solve of BLAS dtrsm with the row-major
 * triangular A (leading dimension nLDA) on the column-major m x n block X
 * (leading dimension nLDB). */
PM_API int PMgetMatrixSolve(const char *pszSide, const char *pszUpLo, const char *pszTrans,
                            const char *pszDiag, int nRows, int nCols, double dAlpha,
                            const double *padA, int nLDA, const double *padB, int nLDB,
                            double *padX);
/* Cholesky factorization in place of the column-major A: nStorage -1 full
 * n x n, -2 packed triangle; LAPACK's info in *pnInfo (required); 0 even
 * when the matrix is not positive definite. */
PM_API int PMcalcCholDense(char chUpLo, int nRows, double *padA, int nStorage, int *pnInfo);
/* QR factorization in place of the column-major A (LAPACK dgeqrf layout);
 * tau receives min(m, n) scalar factors. */
PM_API int PMcalcQRDense(int nRows, int nCols, double *padA, double *padTau, int *pnInfo);
/* Eigen decomposition of the symmetric A (its upper triangle is read):
 * eigenvalues ascending in W, unit eigenvector k in Z[k*n .. k*n + n - 1];
 * dAbsTol is LAPACK's absolute tolerance. -1 for a bad letter. */
PM_API int PMcalcSVDDense(char chUpLo, int nRows, const double *padA, double *padW,
                          double *padZ, int *pnInfo, double dAbsTol);
/* Eigen decomposition of the symmetric A of which the triangle chUpLo is
 * read; W and Z as for PMcalcSVDDense. */
PM_API int PMgetEigs(int nRows, char chUpLo, const double *padA, double *padW, double *padZ,
                     int *pnInfo);
/* Eigenvalues WR + i WI of the general A; chJob 'R' right vectors, 'L' left
 * vectors, 'B' both, anything else none. Vector k: block k of the real-part
 * and imaginary-part arrays. */
PM_API int PMgetEigg(int nRows, char chJob, const double *padA, double *padWR, double *padWI,
                     double *padVRr, double *padVRi, double *padVLr, double *padVLi);
/* Least squares Y ~ X B + B0 (B0 NULL: no intercept). X is nObs x nVars,
 * row i = observation i. Optional residuals R (nObs) and statistics S:
 * R^2, F statistic, p-value of the F test, residual variance. Collinear
 * regressors are refused with 2598. */
PM_API int PMregress(int nObs, int nVars, const double *padY, const double *padX, double *padB,
                     double *pdB0, double *padR, double *padS);

/* ------------------------------------------------------------------------ */
/* Random generators and samplers */
/* ------------------------------------------------------------------------ */
typedef struct RGRecord *pPMrg;           /* a random-number generator     */
typedef struct SamplerRecord *pPMsample;  /* a sampler of a distribution   */

/* Generator kinds: 0 the platform's rand(), 1 MRG32k3a, 2 congruential
 * mod 2^31-1, 3 combined congruential with shuffle, 4 subtractive mod 10^9,
 * 5 lagged Fibonacci in doubles, 6 (or -1) Mersenne twister MT19937. */
#define PM_RG_SYSTEM 0
#define PM_RG_MRG32K3A 1
#define PM_RG_LCG 2
#define PM_RG_COMBINED_LCG 3
#define PM_RG_SUBTRACTIVE 4
#define PM_RG_LAGGED_FIBONACCI 5
#define PM_RG_MERSENNE 6
#define PM_RG_DEFAULT (-1)

/* New generator of the kind, or NULL (NULL environment, unknown kind, no
 * memory). No seed is installed. */
PM_API pPMrg PMcreateRG(pPMenv pEnv, int nKind);
/* As PMcreateRG; with PM_IPARAM_SAMP_NUM_THREADS above 1 the Mersenne
 * twister (kinds 6 and -1) draws from many streams through a buffer filled
 * in parallel (other kinds then give NULL). */
PM_API pPMrg PMcreateRGMT(pPMenv pEnv, int nKind);
/* Frees the generator and its sampler; sets *ppRG to NULL. */
PM_API void PMdisposeRG(pPMrg *ppRG);
/* Installs a seed (0: a seed taken from the clock). */
PM_API void PMsetRGSeed(pPMrg pRG, int nSeed);
/* The seed last installed; 0 before the first seeding or for NULL. */
PM_API int PMgetInitSeed(pPMrg pRG);
/* Next uniform number of the generator (0.0 for NULL). */
PM_API double PMgetDoubleRV(pPMrg pRG);
/* Uniform integer in [iLow, iHigh]; iLow when iLow >= iHigh or for NULL. */
PM_API int PMgetInt32RV(pPMrg pRG, int iLow, int iHigh);
/* Attaches a sampler of the distribution id to the generator. */
PM_API int PMsetDistrRG(pPMrg pRG, int nDistType);
PM_API int PMsetDistrParamRG(pPMrg pRG, int iParam, double dParam);
/* Variate of the attached distribution (2009 without one). */
PM_API int PMgetDistrRV(pPMrg pRG, double *pdResult);
PM_API int PMgetRGNumThreads(pPMrg pRG, int *pnThreads);
/* The value buffer of a multi-thread generator (NULL without one); its
 * length goes to *pnBufferLen when given. */
PM_API double *PMgetRGBufferPtr(pPMrg pRG, int *pnBufferLen);
/* Refills the whole buffer of a multi-thread generator. */
PM_API int PMfillRGBuffer(pPMrg pRG);

/* Sampling methods of PMsampGenerate. */
#define PM_MONTECARLO 0
#define PM_LATINSQUARE 1
#define PM_ANTITHETIC 2

/* Distribution evaluation kinds. */
#define PM_PDF 1
#define PM_CDF 2
#define PM_CDFINV 3
#define PM_PDFDIFF 4

/* Sampler information items (PMsampGetInfo). */
#define PM_IINFO_DIST_TYPE 13246
#define PM_IINFO_SAMP_SIZE 13247
#define PM_DINFO_SAMP_MEAN 13248
#define PM_DINFO_SAMP_STD 13249
#define PM_DINFO_SAMP_SKEWNESS 13250
#define PM_DINFO_SAMP_KURTOSIS 13251
#define PM_IINFO_DIST_NARG 13290
#define PM_IINFO_SAMP_VARCONTROL_METHOD 13291
#define PM_DINFO_SAMP_MEDIAN 13297
#define PM_DINFO_DIST_MEDIAN 13298

/* Correlation types. */
#define PM_CORR_TARGET (-1)
#define PM_CORR_PEARSON 0
#define PM_CORR_KENDALL 1
#define PM_CORR_SPEARMAN 2

/* Repair methods of an indefinite correlation matrix
 * (PM_IPARAM_SAMP_NCM_METHOD bits). */
#define PM_NCM_STD 1
#define PM_NCM_GA 2
#define PM_NCM_ALTP 4
#define PM_NCM_L2NORM_CONE 8
#define PM_NCM_L2NORM_NLP 16

/* User distribution function: nKind 1 density, 2 cumulative, 3 inverse,
 * 4 derivative of the density at padArgs[0]; 0 combines the current points
 * of a composite sampler's argument samplers (one argument each). */
typedef int (*PMsampUserFunc)(pPMsample pSample, int nKind, const double *padArgs,
                              int nArgs, double *pdResult, void *pUserData);

/* New sampler of the distribution id in the environment (pEnv may be NULL). */
PM_API pPMsample PMsampCreate(pPMenv pEnv, int nDistType, int *pnErrorCode);
/* Deletes the sampler; sets *ppSample to NULL (0 for a NULL sampler). */
PM_API int PMsampDelete(pPMsample *ppSample);
PM_API int PMsampSetDistrParam(pPMsample pSample, int iParam, double dValue);
PM_API int PMsampGetDistrParam(pPMsample pSample, int iParam, double *pdValue);
PM_API int PMsampSetUserDistr(pPMsample pSample, PMsampUserFunc pfUserFunc, void *pUserData);
PM_API int PMsampEvalUserDistr(pPMsample pSample, int nKind, const double *padArgs, int nArgs,
                               double *pdResult);
PM_API int PMsampAddUserFuncArg(pPMsample pSample, pPMsample pArgSample);
/* Probability table of a discrete sampler (ids 701-708); nLen <= 0 takes
 * the default size 5000; padVals may be NULL; padProbs NULL only sizes. */
PM_API int PMsampLoadDiscretePdfTable(pPMsample pSample, int nLen, const double *padProbs,
                                      const double *padVals);
PM_API int PMsampGetDiscretePdfTable(pPMsample pSample, int *pnLen, double *padProbs,
                                     double *padVals);
PM_API int PMsampSetRG(pPMsample pSample, pPMrg pRG);
PM_API int PMsampDoTest(const char *szName, int argc, char **argv);
/* Generates nSampSize points by the method (PM_MONTECARLO, PM_LATINSQUARE,
 * PM_ANTITHETIC, PM_LATINSQUARE + PM_ANTITHETIC). */
PM_API int PMsampGenerate(pPMsample pSample, int nMethod, int nSampSize);
PM_API int PMsampLoadPoints(pPMsample pSample, int nSampSize, const double *padXval);
PM_API int PMsampGetPoints(pPMsample pSample, int *pnSampSize, double *padXval);
PM_API int PMsampGetCIPoints(pPMsample pSample, int *pnSampSize, double *padXval);
PM_API int PMsampGetPointsPtr(pPMsample pSample, int *pnSampSize, double **pdXval);
PM_API int PMsampGetCIPointsPtr(pPMsample pSample, int *pnSampSize, double **pdXval);
/* The sampler's distribution at dXval (a probability for PM_CDFINV). */
PM_API int PMsampEvalDistr(pPMsample pSample, int nFuncType, double *pdResult, double dXval);
/* As PMsampEvalDistr, interpolating discrete distributions linearly. */
PM_API int PMsampEvalDistrLI(pPMsample pSample, int nFuncType, double *pdResult, double dXval);
/* One information item: an int or a double through pResult by the item. */
PM_API int PMsampGetInfo(pPMsample pSample, int nQuery, void *pResult);

/* Histogram of n values with optional non-negative weights over [dHistLow,
 * dHistHigh] (equal limits: the data's own range). *pnBins on entry: 0
 * only chooses the count, m > 0 uses m bins, -m bins about m wide; the
 * count used is written back. Per bin: count, frequency (share of the
 * values or of the total weight), smallest and largest value in it, lower
 * and upper bound. Each output array may be NULL. */
PM_API int PMgetHistogram(pPMmodel pModel, int nSampSize, const double *padVals,
                          const double *padWeights, double dHistLow, double dHistHigh,
                          int *pnBins, int *panBinCounts, double *padBinFreqs,
                          double *padBinMin, double *padBinMax, double *padBinLowerBounds,
                          double *padBinUpperBounds);

/* Lower triangle of the correlation matrix of the samplers' points (iFlag
 * 0) or correlation-induced points (1) as triplets; each output may be NULL. */
PM_API int PMsampGetCorrelationMatrix(pPMsample *paSample, int nDim, int iFlag, int nCorrType,
                                      int *pnNZ, int *paiArows, int *paiAcols,
                                      double *padAcoef);
/* Rearranges the samplers' points to the target correlation (triplets of
 * either triangle) into their correlation-induced points. */
PM_API int PMsampInduceCorrelation(pPMsample *paSample, int nDim, int nCorrType, int nNZ,
                                   const int *paiArows, const int *paiAcols,
                                   const double *padAcoef);
/* Norms of the difference between two of: sample correlation (13306 with
 * target, 13308 with induced), induced correlation (13307 with target). */
PM_API int PMsampGetCorrDiff(pPMmodel pModel, pPMsample *paSample, int nDim, int nDiffType,
                             double *pdNorm1, double *pdNorm2, double *pdVecNorm);

/* ------------------------------------------------------------------------ */
/* Parameter files, dates, options, reports */
/* ------------------------------------------------------------------------ */
/* Dates are integers CCYYMMDD, times of day doubles HHMMSS.ff; scalar
 * seconds count from the base date (19000101 until PMdateSetBaseDate). The
 * date functions need no environment. */
PM_API int PMdateDiff(int nDate1, int nDate2, int *pnDays, double *pdSecs, double dTime1,
                      double dTime2);
PM_API int PMdateDiffSecs(int nYear1, int nMonth1, int nDay1, int nHour1, int nMinute1,
                          int nYear2, int nMonth2, int nDay2, double dSecs1, double dSecs2,
                          int nHour2, int nMinute2, double *pdSecs);
PM_API double PMdateChartDirSecs(int nDate, double dTime);
PM_API int PMdateNow(int *pnDate, double *pdTime);
PM_API int PMdateToday(int *pnYear, int *pnMonth, int *pnDay, int *pnHour, int *pnMinute,
                       double *pdSecs, int *pnWeekday);
/* Fills a buffer of at least 40 bytes with "%d %B %Y %I:%M:%S %p" of now. */
PM_API char *PMdateLocalTimeStamp(char *szBuffer);
PM_API int PMdateIsLeapYear(int nYear);
PM_API int PMdateIsValidDate(int nDate);
PM_API int PMdateIsValidTime(double dTime);
PM_API int PMdateIsDateFuture(int nDate, double dTime);
PM_API int PMdateIsDatePast(int nDate, double dTime);
PM_API int PMdateYear(int nDate);
PM_API int PMdateMonth(int nDate);
PM_API int PMdateDay(int nDate);
PM_API int PMdateHour(double dTime);
PM_API int PMdateMinute(double dTime);
PM_API double PMdateSecond(double dTime);
PM_API int PMdateMakeDate(int nYear, int nMonth, int nDay);
PM_API double PMdateMakeTime(int nHour, int nMinute, double dSecs);
PM_API int PMdateDayOfWeek(int nDate);
PM_API int PMdateWeekOfYear(int nDate);
PM_API int PMdateQuarterOfYear(int nDate);
PM_API int PMdateDayOfYear(int nDate);
PM_API int PMdateWeekOfMonth(int nDate);
PM_API int PMdateNextWeekDay(int nDate);
PM_API int PMdatePrevWeekDay(int nDate);
/* The same day a month later, or the last day of that month when shorter. */
PM_API int PMdateNextMonth(int nDate);
PM_API int PMdateDateToDays(int nDate);
PM_API int PMdateDaysToDate(int nDays);
PM_API int PMdateDateNum(int nDate);
PM_API int PMdateMakeDateNum(int nYear, int nMonth, int nDay);
PM_API int PMdateJulianDay(int nDate);
PM_API double PMdateJulianSec(int nDate, double dTime);
PM_API double PMdateJulianHour(int nDate, double dTime);
PM_API int PMdateJulianSecInverse(int *pnDate, double *pdTime, double dJulianSecs);
PM_API int PMdateJulianHourInverse(int *pnDate, double *pdTime, double dJulianHours);
PM_API double PMdateTimeToSecs(double dTime);
PM_API double PMdateSecsToTime(double dSecs);
PM_API double PMdateScalarSec(int nDate, double dTime);
PM_API double PMdateScalarHour(int nDate, double dTime);
PM_API int PMdateScalarSecInverse(int *pnDate, double *pdTime, double dScalarSecs);
PM_API int PMdateScalarHourInverse(int *pnDate, double *pdTime, double dScalarHours);
PM_API int PMdateSetBaseDate(int nYear, int nMonth, int nDay);
/* Move a date and time; return the new time as HHMMSSCC. */
PM_API int PMdateFutureDate(int *pnDate, double *pdTime, int nDays, int nSecs);
PM_API int PMdatePastDate(int *pnDate, double *pdTime, int nDays, double dSecs);
PM_API int PMdateYmdhms(int nYear, int nMonth, int nDay, int nHour, int nMinute,
                        double dStepSecs, double dSecs, int *pnYear, int *pnMonth, int *pnDay,
                        int *pnHour, int *pnMinute, double *pdSecs, int *pnWeekday);
PM_API int PMdatePeriodDiff(int nDate1, int nDate2, int nUnit, int nPeriod, int *pnCount,
                            double dTime1, double dTime2);
PM_API int PMdateLocal2GMT(int nDate, int *pnDate, double *pdTime, double dTime);
PM_API int PMdateGMT2Local(int nDate, int *pnDate, double *pdTime, double dTime);
PM_API const char *PMdateMonthStr(int nMonth);
PM_API int PMdateMonthStrInverse(const char *szText);
PM_API const char *PMdateDayStr(int nWeekday);
PM_API int PMdateDayStrInverse(const char *szText);

/* Command-line options of driver programs: single-letter options, a colon
 * after a letter in szOptions marks an option that takes an argument.
 * PMgetCLOpt returns the option letter, '?' for an error, -1 at the end of
 * the options, 2010 for a NULL environment. */
PM_API int PMgetCLOpt(pPMenv pEnv, int nArgc, char *const *pszArgv, const char *szOptions);
PM_API int PMgetCLOptArg(pPMenv pEnv, char **pszOptArg);
PM_API int PMgetCLOptInd(pPMenv pEnv, int *pnOptInd);
/* The environment's option dictionary: a key holds a number or a text. */
PM_API int PMsetCLOptKVd(pPMenv pEnv, const char *szKey, double dValue);
PM_API double PMgetCLOptKVd(pPMenv pEnv, const char *szKey);
PM_API int PMsetCLOptKVsz(pPMenv pEnv, const char *szKey, const char *szValue);
PM_API const char *PMgetCLOptKVsz(pPMenv pEnv, const char *szKey);

/* Parameter files: lines "NAME = value" ("!" starts a comment). A reader
 * refuses a whole file whose setting lines name an unknown parameter or
 * hold a bad value (nothing is applied then) and logs the line. */
PM_API int PMreadModelParameter(pPMmodel pModel, const char *szFile);
PM_API int PMreadEnvParameter(pPMenv pEnv, const char *szFile);
/* A numeric szFile logs the parameters to a new "<number>.param.csv" only. */
PM_API int PMwriteModelParameter(pPMmodel pModel, const char *szFile);
PM_API int PMwriteEnvParameter(pPMenv pEnv, const char *szFile);
PM_API int PMwriteParameterAsciiDoc(pPMenv pEnv, const char *szFile);
PM_API int PMgetParamCount(pPMenv pEnv, int nFlag);
/* Buffers of the copying forms hold at least PM_MAX_PARAM_TEXT_LENGTH bytes;
 * longer texts are cut to fit. */
#define PM_MAX_PARAM_TEXT_LENGTH 2048
PM_API const char *PMgetParamMacroNamePtr(pPMenv pEnv, int nParameter);
PM_API int PMgetParamMacroName(pPMenv pEnv, int nParameter, char *szBuffer);
PM_API const char *PMgetParamShortDescPtr(pPMenv pEnv, int nParameter);
PM_API int PMgetParamShortDesc(pPMenv pEnv, int nParameter, char *szBuffer);
PM_API const char *PMgetParamLongDescPtr(pPMenv pEnv, int nParameter);
PM_API int PMgetParamLongDesc(pPMenv pEnv, int nParameter, char *szBuffer);
/* Case-insensitive; old names of renamed parameters are accepted. */
PM_API int PMgetParamMacroID(pPMenv pEnv, const char *szName, int *pnType, int *pnParameter);
PM_API int PMsearchParamHasKeyword(pPMenv pEnv, const char *szKeyword, int *pnPosition,
                                   int *pnParameter);

/* Formatted information report: a header text of column labels and a value
 * text, from a format file (lines "label format key") or a built-in table
 * (0 to 9, 11 to 16; 10 lists parameters). Formats hold one conversion of
 * the item's kind (d, i, u / e, f, g / s) with flags, width and precision;
 * anything else is refused with 2025. Each text can reach
 * PM_MAX_FORMATTED_INFO_LENGTH bytes. */
#define PM_MAX_FORMATTED_INFO_LENGTH 45056
PM_API int PMgetFormattedInfo(pPMmodel pModel, const char *szFormatFile, char *szHeader,
                              char *szValues, int nTable);

/* ------------------------------------------------------------------------ */
/* Models: creation, loading, log, callbacks, getters                        */
/* ------------------------------------------------------------------------ */

/* Host callbacks of a model (every callback returns int). */
typedef int (*PMcallbackFunc)(pPMmodel pModel, int nLocation, void *pUserData);
typedef int (*PMmipCallbackFunc)(pPMmodel pModel, void *pUserData, double dObjective,
                                 double *padPrimal);
typedef int (*PMmipInsSolFunc)(pPMmodel pModel, void *pUserData, double *padBuffer,
                               double dIncumbent);
typedef int (*PMmipInsObjFunc)(pPMmodel pModel, void *pUserData, double *pdObjective,
                               double *pdSecond);
typedef int (*PMgopCallbackFunc)(pPMmodel pModel, void *pUserData, double dObjective,
                                 double *padPrimal);
typedef int (*PMfuncalcFunc)(pPMmodel pModel, void *pUserData, int nRow, double *padX,
                             int nChangedHint, double dBase, double *pdValue, void *pReserved);
typedef int (*PMgradcalcFunc)(pPMmodel pModel, void *pUserData, int nRow, double *padX,
                              double *padLower, double *padUpper, int nNewPoint, int nCount,
                              int *panColumns, double *padValues);
typedef int (*PMhessdccalcFunc)(pPMmodel pModel, void *pUserData, int nRow, double *padX,
                                double *padDirection, double *padLower, double *padUpper,
                                int nSolverArg, int nCount, int *panColumns, double *padValues);
typedef int (*PMusercalcFunc)(pPMmodel pModel, int nArgs, double *padArgs, void *pUserData,
                              double *pdResult);
typedef int (*PMfdeFunc)(pPMmodel pModel, void *pUserData, int nBase, int nRow, int nMode,
                         double *padX, int nNewPoint, int *panList, int nCount,
                         double *pdValue, double *padPartials, int *pnErrors);
/* Debug hook for environment lines that no environment log function takes. */
typedef void (*PMdbgLogFunc)(pPMenv pEnv, const char *szLine, void *pUserData);
/* A relay function of an outside-solver driver (cast to its slot's shape). */
typedef void (*PMxsFunc)(void);

/* Loads an LP in column-wise sparse form into an empty model. panLength,
 * padLower and padUpper may be NULL (lengths from the starts, bounds 0 and
 * PM_INFINITY). A second load answers 2030. */
PM_API int PMloadLPData(pPMmodel pModel, int nCons, int nVars, int nObjSense, double dObjConst,
                        const double *padC, const double *padB, const char *pszConTypes,
                        int nAnnz, const int *paiAcols, const int *pacAcols,
                        const double *padAcoef, const int *paiArows, const double *padL,
                        const double *padU);

/* Log functions and log lines. */
PM_API int PMsetModelLogfunc(pPMmodel pModel, PMmodelLogFunc pLogfunc, void *pUserData);
PM_API int PMsetEnvLogfunc(pPMenv pEnv, PMenvLogFunc pLogfunc, void *pUserData);
PM_API int PMsetDbgLogfunc(PMdbgLogFunc pLogfunc, void *pUserData);
/* Model log line (nothing when nFlag is 0 or the model has no log function);
 * at most 511 characters; returns the length of the text. */
PM_API int PMlogmod(pPMmodel pModel, int nFlag, const char *szFormat, ...);

/* Callbacks; NULL removes a callback. */
PM_API int PMsetCallback(pPMmodel pModel, PMcallbackFunc pfCallback, void *pUserData);
PM_API int PMsetFDECallback(pPMmodel pModel, PMfdeFunc pfFde, void *pUserData);
PM_API int PMsetGradcalc(pPMmodel pModel, PMgradcalcFunc pfGradcalc, void *pUserData,
                         int nLenUseGrad, int *pnUseGrad);
PM_API int PMsetGradcalcFullPartial(pPMmodel pModel, PMgradcalcFunc pfGradcalc,
                                    void *pUserData, int nLenUseGrad, int *pnUseGrad);
PM_API int PMsetHessdccalc(pPMmodel pModel, PMhessdccalcFunc pfHessdccalc, void *pUserData);
/* (PMfuncalcFunc)-1 installs the built-in instruction-list evaluator. */
PM_API int PMsetFuncalc(pPMmodel pModel, PMfuncalcFunc pfFuncalc, void *pUserData);
/* (PMusercalcFunc)-1 relays to the loaded user-function library. */
PM_API int PMsetUsercalc(pPMmodel pModel, PMusercalcFunc pfUsercalc, void *pUserData);
PM_API int PMsetMIPCallback(pPMmodel pModel, PMmipCallbackFunc pfCallback, void *pUserData);
PM_API int PMsetMIPCallbackInsMIPSol(pPMmodel pModel, PMmipInsSolFunc pfCallback,
                                     void *pUserData);
PM_API int PMsetMIPCallbackInsMIPObj(pPMmodel pModel, PMmipInsObjFunc pfCallback,
                                     void *pUserData);
PM_API int PMsetGOPCallback(pPMmodel pModel, PMgopCallbackFunc pfCallback, void *pUserData);

/* Outside-solver table: installs a driver's relay functions (the nine
 * required slots must not be NULL) or removes the installed table. */
PM_API int PMinstalExternalSolver(
    pPMenv pEnv, int nType, void *pHandle, PMxsFunc deleteEnv, PMxsFunc createModel,
    PMxsFunc deleteModel, PMxsFunc loadLPData, PMxsFunc modifyLowerBounds,
    PMxsFunc modifyUpperBounds, PMxsFunc modifyRHS, PMxsFunc modifyAj, PMxsFunc deleteAj,
    PMxsFunc modifyObjective, PMxsFunc modifyObjConstant, PMxsFunc modifyConstraintType,
    PMxsFunc addConstraints, PMxsFunc addVariables, PMxsFunc deleteConstraints,
    PMxsFunc deleteVariables, PMxsFunc loadBasis, PMxsFunc setModelIntParameter,
    PMxsFunc setModelDouParameter, PMxsFunc optimize, PMxsFunc getInfo, PMxsFunc getSolution2,
    PMxsFunc doBTRAN, PMxsFunc doDenseBTRAN, PMxsFunc doFTRAN, PMxsFunc doDenseFTRAN,
    PMxsFunc setProbAllocSizes, PMxsFunc addEmptySpacesAcolumns, PMxsFunc setEnvExitFunc,
    PMxsFunc setCallback, PMxsFunc setLOGfunc, PMxsFunc solveMIP, PMxsFunc loadVarType);
PM_API int PMdeleteExternalSolver(pPMenv pEnv);

/* Release of solver work memory, name indexes and result records (0). */
PM_API int PMfreeSolverMemory(pPMmodel pModel);
PM_API int PMfreeNLPSolverMemory(pPMmodel pModel);
PM_API int PMfreeHashMemory(pPMmodel pModel);
PM_API int PMfreeSolutionMemory(pPMmodel pModel);
PM_API int PMfreeMIPSolutionMemory(pPMmodel pModel);
PM_API int PMfreeGOPSolutionMemory(pPMmodel pModel);

/* Profiler rows: information ids 12000 to 12499. */
PM_API int PMgetProfilerInfo(pPMmodel pModel, int nInfo, int *pnCalls, double *pdSeconds);
PM_API char *PMgetProfilerContext(pPMmodel pModel, int nInfo);

/* Model data getters (buffers sized from PMgetDimensions). */
PM_API int PMgetDimensions(pPMmodel pModel, int *pnVars, int *pnCons, int *pnCones, int *pnAnnz,
                           int *pnQCnnz, int *pnConennz, int *pnNLPnnz, int *pnNLPobjnnz,
                           int *pnVarNamelen, int *pnConNamelen, int *pnConeNamelen);
PM_API int PMgetReducedDim(pPMmodel pModel, int *pnVars, int *pnCons, int *pnAnnz,
                           int *pnIntVars);
PM_API int PMgetNameData(pPMmodel pModel, char *pszTitle, char *pszObjName, char *pszRhsName,
                         char *pszRngName, char *pszBndname, char **paszConNames,
                         char *pachConNames, char **paszVarNames, char *pachVarNames);
PM_API int PMgetLPData(pPMmodel pModel, int *pnObjSense, double *pdObjConst, double *padC,
                       double *padB, char *pachConTypes, int *paiAcols, int *pacAcols,
                       double *padAcoef, int *paiArows, double *padL, double *padU);
PM_API int PMgetLowerBoundj(pPMmodel pModel, int j, double *pdValue);
PM_API int PMgetUpperBoundj(pPMmodel pModel, int j, double *pdValue);
PM_API int PMgetObjectivej(pPMmodel pModel, int j, double *pdValue);
PM_API int PMgetConstraintDatai(pPMmodel pModel, int i, char *pchConType, char *pchIsNlp,
                                double *pdB);
PM_API int PMgetLPVariableDataj(pPMmodel pModel, int j, char *pchVarType, double *pdC,
                                double *pdL, double *pdU, int *pnAnnz, int *paiArows,
                                double *padAcoef);
PM_API int PMgetLPConstraintDatai(pPMmodel pModel, int i, char *pchConType, double *pdB,
                                  int *pnNnz, int *paiVar, double *padAcoef);
PM_API int PMgetNLPConstraintDatai(pPMmodel pModel, int i, int *pnNnz, int *paiVar,
                                   double *padAcoef);
PM_API int PMgetNLPVariableDataj(pPMmodel pModel, int j, int *pnNnz, int *paiRows,
                                 double *padAcoef);
PM_API int PMgetNLPObjectiveData(pPMmodel pModel, int *pnObjnnz, int *paiObjvar,
                                 double *padObjcoef);
PM_API int PMgetVarType(pPMmodel pModel, char *pachVarTypes);
PM_API int PMgetVariableNamej(pPMmodel pModel, int j, char *pachName);
PM_API int PMgetConstraintNamei(pPMmodel pModel, int i, char *pachName);
PM_API int PMgetConeNamei(pPMmodel pModel, int k, char *pachName);
PM_API int PMgetVariableIndex(pPMmodel pModel, const char *pszName, int *pnIndex);
PM_API int PMgetConstraintIndex(pPMmodel pModel, const char *pszName, int *pnIndex);
PM_API int PMgetConeIndex(pPMmodel pModel, const char *pszName, int *pnIndex);

/* Solution, basis and status getters. */
PM_API int PMgetObjective(pPMmodel pModel, double *pdObjval);
PM_API int PMgetPrimalSolution(pPMmodel pModel, double *padX);
PM_API int PMgetDualSolution(pPMmodel pModel, double *padY);
PM_API int PMgetSlacks(pPMmodel pModel, double *padS);
PM_API int PMgetReducedCosts(pPMmodel pModel, double *padD);
PM_API int PMgetReducedCostsCone(pPMmodel pModel, double *padD);
PM_API int PMgetSDPSolution(pPMmodel pModel, double *padPrimal, double *padDual);
PM_API int PMgetBasis(pPMmodel pModel, int *panCstatus, int *panRstatus);
PM_API int PMgetSolutionStatus(pPMmodel pModel, int *pnStatus);
PM_API int PMgetErrorRowIndex(pPMmodel pModel, int *piRow);
PM_API int PMgetMIPSolution(pPMmodel pModel, double *pdObjval, double *padX);
PM_API int PMgetMIPObjective(pPMmodel pModel, double *pdObjval);
PM_API int PMgetMIPPrimalSolution(pPMmodel pModel, double *padX);
PM_API int PMgetMIPSolutionStatus(pPMmodel pModel, int *pnStatus);
PM_API int PMgetObjBestBound(pPMmodel pModel, double *pdBound);


/* ------------------------------------------------------------------------ */
/* Models: variable types, sets, names                                       */
/* ------------------------------------------------------------------------ */

/* One letter per column: 'C', 'B', 'I', or 'S' (loaded as a continuous
 * column with semicontinuous data); NULL removes the types. Binary bounds
 * are clamped to [0, 1] (2047 when they exclude it); 2041 for another
 * letter. The caller's array is not changed. */
PM_API int PMloadVarType(pPMmodel pModel, const char *pachVarTypes);
/* Sets of types 1, 2, 3 (special ordered sets) and 4 (cardinality sets,
 * limits in paiCARDnum); paiSETSbegcol holds nSETS + 1 starts into the
 * member columns. A second load answers 2030. */
PM_API int PMloadSETSData(pPMmodel pModel, int nSETS, const char *pszSETStype,
                          const int *paiCARDnum, const int *paiSETSbegcol,
                          const int *paiSETSrowidx);
/* Semicontinuous columns with their lower levels; padU become the columns'
 * upper bounds and their lower bounds become 0. A second load answers
 * 2030. */
PM_API int PMloadSemiContData(pPMmodel pModel, int nSC, const int *paiVars, const double *padL,
                              const double *padU);
/* Names; every argument after the model may be NULL (kept as it was). The
 * lists hold one name per row, column and cone. */
PM_API int PMloadNameData(pPMmodel pModel, const char *pszTitle, const char *pszObjName,
                          const char *pszRhsName, const char *pszRngName,
                          const char *pszBndName, char **paszConNames, char **paszVarNames,
                          char **paszConeNames);
PM_API int PMgetSETSData(pPMmodel pModel, int *pnSETS, int *pnSETSnnz, char *pachSETtype,
                         int *paiCARDnum, int *paiSETSnnz, int *paiSETSbegcol,
                         int *paiSETScols);
PM_API int PMgetSETSDatai(pPMmodel pModel, int iSet, char *pachSETType, int *piCardnum,
                          int *piNnz, int *paiVar);
PM_API int PMgetSemiContData(pPMmodel pModel, int *pnSC, int *paiVar, double *padL,
                             double *padU);


/* ------------------------------------------------------------------------ */
/* Models: quadratic, conic, semidefinite, all-different, nonlinear and      */
/* indicator data; bases, block structures, start points and priorities      */
/* ------------------------------------------------------------------------ */

/* Basis status codes (0 or more: basic). */
#define PM_BASTYPE_BAS 0
#define PM_BASTYPE_ATLO (-1)
#define PM_BASTYPE_ATUP (-2)
#define PM_BASTYPE_FNUL (-3)
#define PM_BASTYPE_SBAS (-4)

/* Quadratic terms (row -1: the objective) of 0.5 x'Q x; either triangle or
 * both may be given, repeated pairs are averaged. Replaces earlier terms. */
PM_API int PMloadQCData(pPMmodel pModel, int nQCnnz, const int *paiQCrows,
                        const int *paiQCcols1, const int *paiQCcols2, const double *padQCcoef);
PM_API int PMgetQCData(pPMmodel pModel, int *paiQCrows, int *paiQCcols1, int *paiQCcols2,
                       double *padQCcoef);
PM_API int PMgetQCDatai(pPMmodel pModel, int iCon, int *pnQCnnz, int *paiQCcols1,
                        int *paiQCcols2, double *padQCcoef);
/* Cones of type 'Q', 'R', 'E' or 'P' (parameters may be NULL without 'P'
 * cones); paiConebegcone holds nCone + 1 starts into the member columns. */
PM_API int PMloadConeData(pPMmodel pModel, int nCone, const char *pszConeTypes,
                          const double *padConeAlpha, const int *paiConebegcone,
                          const int *paiConecols);
/* Positive-semidefinite blocks: entry k of block b places column
 * paiPOSDvarndx[k] at (paiPOSDrowndx[k], paiPOSDcolndx[k]), column <= row. */
PM_API int PMloadPOSDData(pPMmodel pModel, int nPOSD, const int *paiPOSDdim,
                          const int *paiPOSDbeg, const int *paiPOSDrowndx,
                          const int *paiPOSDcolndx, const int *paiPOSDvarndx);
/* All-different sets of integer columns taking values in [lower, upper]. */
PM_API int PMloadALLDIFFData(pPMmodel pModel, int nALLDIFF, const int *paiAlldiffDim,
                             const int *paiAlldiffL, const int *paiAlldiffU,
                             const int *paiAlldiffBeg, const int *paiAlldiffVar);
/* Nonlinear structure: per column its nonlinear rows (values may be NULL)
 * and the columns of the nonlinear objective (values may be NULL). */
PM_API int PMloadNLPData(pPMmodel pModel, const int *paiNLPcols, const int *pacNLPcols,
                         const double *padNLPcoef, const int *paiNLProws, int nNLPobj,
                         const int *paiNLPobj, const double *padNLPobj);
PM_API int PMgetNLPData(pPMmodel pModel, int *paiNLPcols, int *pacNLPcols, double *padNLPcoef,
                        int *paiNLProws, int *pnNLPobj, int *paiNLPobj, double *padNLPobj,
                        char *pachNLPConTypes);
/* Task file name of the outside conic driver; NULL removes it. Names of
 * 1024 characters or more are refused with 2025. */
PM_API int PMsetTaskFile(pPMmodel pModel, const char *pszTaskFile);
/* Indicator constraints: row paiIndRows[k] holds when column paiIndCols[k]
 * (binary) takes paiIndVals[k]. */
PM_API int PMloadIndData(pPMmodel pModel, int nIndicRows, const int *paiIndRows,
                         const int *paiIndCols, const int *paiIndVals);
PM_API int PMdeleteIndConstraints(pPMmodel pModel, int nCons, const int *paiCons);
/* Bases: NULL statuses drop the stored basis. Basis files: format 1 binary
 * (n then m 32-bit statuses), 2 MPS, 3 text, 4 matrix triplets (written
 * only); a negative format refreshes the solution first. */
PM_API int PMloadBasis(pPMmodel pModel, const int *panCstatus, const int *panRstatus);
PM_API int PMreadBasis(pPMmodel pModel, const char *pszFname, int nFormat);
PM_API int PMwriteBasis(pPMmodel pModel, const char *pszFname, int nFormat);
/* Block structures (types 0 to 6); the temporal form takes stage starts. */
PM_API int PMloadBlockStructure(pPMmodel pModel, int nBlock, const int *panRblock,
                                const int *panCblock, int nType);
PM_API int PMloadTemporalBlockStructure(pPMmodel pModel, int nStages, const int *panRstage,
                                        const int *panCstage, int nType);
/* Start points: whole (n values) or partial (index, value pairs); the MIP
 * forms hold integer candidates. NULL values or a count of 0 remove them. */
PM_API int PMloadVarStartPoint(pPMmodel pModel, const double *padPrimal);
PM_API int PMgetVarStartPoint(pPMmodel pModel, double *padPrimal);
PM_API int PMloadVarStartPointPartial(pPMmodel pModel, int nCols, const int *paiCols,
                                      const double *padPrimal);
PM_API int PMgetVarStartPointPartial(pPMmodel pModel, int *pnCols, int *paiCols,
                                     double *padPrimal);
PM_API int PMloadMIPVarStartPoint(pPMmodel pModel, const double *padPrimal);
PM_API int PMgetMIPVarStartPoint(pPMmodel pModel, double *padPrimal);
PM_API int PMloadMIPVarStartPointPartial(pPMmodel pModel, int nCols, const int *paiCols,
                                         const int *paiPrimal);
PM_API int PMgetMIPVarStartPointPartial(pPMmodel pModel, int *pnCols, int *paiCols,
                                        int *paiPrimal);
PM_API int PMreadVarStartPoint(pPMmodel pModel, const char *pszFname);
PM_API int PMloadPrimalStartPoint(pPMmodel pModel, int nCols, const int *paiCols,
                                  const double *padPrimal);
/* Branching priorities (0: none) and IIS priorities. */
PM_API int PMloadVarPriorities(pPMmodel pModel, const int *panCprior);
PM_API int PMreadVarPriorities(pPMmodel pModel, const char *pszFname);
PM_API int PMwriteVarPriorities(pPMmodel pModel, const char *pszFname, int nMode);
PM_API int PMloadIISPriorities(pPMmodel pModel, const int *panRprior, const int *panCprior);

/* ---- Host-language handles ----------------------------------------------
 * Opaque pointers a language binding keeps with library objects; the
 * library never reads them. Type: 0 environment, 1 model (a working copy
 * uses its owner's table), 2 sampler, 3 random generator; index 0 to 99. */
PM_API int PMsetJavaHandle(void *pObject, int nType, int nIndex, void **ppHandle);
PM_API int PMgetJavaHandle(void *pObject, int nType, int nIndex, void **ppHandle);
/* The twelve fixed handle slots of a model; NULL arguments are skipped. */
PM_API int PMsetModelJavaHandles(pPMmodel pModel, void **p1, void **p2, void **p3, void **p4,
                                 void **p5, void **p6, void **p7, void **p8, void **p9,
                                 void **p10, void **p11, void **p12);
PM_API int PMgetModelJavaHandles(pPMmodel pModel, void **p1, void **p2, void **p3, void **p4,
                                 void **p5, void **p6, void **p7, void **p8, void **p9,
                                 void **p10, void **p11, void **p12);
/* Library-side pointers of an object: kind 0 environment (selector -11 log
 * user data), kind 1 model (-1 log function, -2 MIP callback, -3 progress
 * callback, -11/-12/-13 their user data, -30 the presolved model). */
PM_API void *PMgetObjHandle(void *pObject, int nKind, int nSelector);

/* ---- Plot output -----------------------------------------------------------
 * Debugging writers for populations of trial points, as text a plotting
 * program reads directly (NULL stream: standard output). */
PM_API int PMprintGplotXSHead(pPMmodel pModel, int n, int m, const double *padFirst,
                              const double *padSecond, int nPopulation, FILE *pStream,
                              int nEvaluated, int nSize);
PM_API int PMprintGplotXS(pPMmodel pModel, const double *padX, int n, double *padRows, int m,
                          FILE *pStream, int bComputeRows, double dFx, double dPx, double dIx);

/* ------------------------------------------------------------------------ */
/* MPS model files and basis files                                           */
/* ------------------------------------------------------------------------ */

/* Reads an MPS file into an empty model: nType 0 free form, 1 fixed form,
 * 2 and 3 the same with binary defaults for integer-marked columns. Names
 * ending in ".gz" are read compressed. 2030 when the model holds data (the
 * file is not opened), 2002 when the file cannot be opened, 2003 for a
 * syntax error (line and text through PMgetFileError; the model stays
 * empty). */
PM_API int PMreadMPSFile(pPMmodel pModel, const char *pszFilename, int nType);
/* As PMreadMPSFile; nObjRowIndex picks the 'N' row (from 0) that becomes
 * the objective, nFreeRowFlag non-zero keeps the other 'N' rows as free
 * constraints. */
PM_API int PMreadMPSFileFR(pPMmodel pModel, const char *pszFilename, int nType,
                           int nObjRowIndex, int nFreeRowFlag);
/* Writes a loaded model as MPS: nFormat 0 free form, 1 fixed form (plain
 * files only). */
PM_API int PMwriteMPSFile(pPMmodel pModel, const char *pszFilename, int nFormat);
/* Writes the explicit dual of a linear model; nSense 1 or -1. */
PM_API int PMwriteDualMPSFile(pPMmodel pModel, const char *pszFilename, int nFormat,
                              int nSense);

/* Simplex framework: set (on) or clear (off) the bits of nMask in the
 * model's integer parameter nParameter. _on returns the getter's error code
 * when it fails, else the setter's; _off returns the getter's error code
 * when it fails, else 0. */
PM_API int PMupdate_bitmask_on(pPMmodel pModel, int nParameter, int nMask);
PM_API int PMupdate_bitmask_off(pPMmodel pModel, int nParameter, int nMask);

/* ------------------------------------------------------------------------ */
/* Information items, variable counts, version and result getters           */
/* ------------------------------------------------------------------------ */

/* Information keys. Regenerate after changing the key table with
 *   PEMLO_UPDATE_INFO_IDS=1 model_tests --gtest_filter=InfoKeyHeader.*   */
/* BEGIN INFORMATION KEYS (generated from src/model/info/info_keys.inc) */
#define PM_IINFO_VER_MAJOR 990
#define PM_IINFO_VER_MINOR 991
#define PM_IINFO_VER_BUILD 992
#define PM_IINFO_VER_REVISION 993
#define PM_IINFO_OBJSENSE 1022
#define PM_IINFO_NUM_CONS 11010
#define PM_IINFO_NUM_VARS 11011
#define PM_IINFO_NUM_NONZ 11012
#define PM_IINFO_NUM_BIN 11013
#define PM_IINFO_NUM_INT 11014
#define PM_IINFO_NUM_CONT 11015
#define PM_IINFO_NUM_QC_NONZ 11016
#define PM_IINFO_NUM_NLP_NONZ 11017
#define PM_IINFO_NUM_NLPOBJ_NONZ 11018
#define PM_IINFO_NUM_RDCONS 11019
#define PM_IINFO_NUM_RDVARS 11020
#define PM_IINFO_NUM_RDNONZ 11021
#define PM_IINFO_NUM_RDINT 11022
#define PM_IINFO_LEN_VARNAMES 11023
#define PM_IINFO_LEN_CONNAMES 11024
#define PM_IINFO_NUM_NLP_CONS 11025
#define PM_IINFO_NUM_NLP_VARS 11026
#define PM_IINFO_NUM_SUF_ROWS 11027
#define PM_IINFO_NUM_IIS_ROWS 11028
#define PM_IINFO_NUM_SUF_BNDS 11029
#define PM_IINFO_NUM_IIS_BNDS 11030
#define PM_IINFO_NUM_SUF_COLS 11031
#define PM_IINFO_NUM_IUS_COLS 11032
#define PM_IINFO_NUM_CONES 11033
#define PM_IINFO_NUM_CONE_NONZ 11034
#define PM_IINFO_LEN_CONENAMES 11035
#define PM_DINFO_INST_VAL_MIN_COEF 11036
#define PM_IINFO_INST_VARNDX_MIN_COEF 11037
#define PM_IINFO_INST_CONNDX_MIN_COEF 11038
#define PM_DINFO_INST_VAL_MAX_COEF 11039
#define PM_IINFO_INST_VARNDX_MAX_COEF 11040
#define PM_IINFO_INST_CONNDX_MAX_COEF 11041
#define PM_IINFO_NUM_VARS_CARD 11042
#define PM_IINFO_NUM_VARS_SOS1 11043
#define PM_IINFO_NUM_VARS_SOS2 11044
#define PM_IINFO_NUM_VARS_SOS3 11045
#define PM_IINFO_NUM_VARS_SCONT 11046
#define PM_IINFO_NUM_CONS_L 11047
#define PM_IINFO_NUM_CONS_E 11048
#define PM_IINFO_NUM_CONS_G 11049
#define PM_IINFO_NUM_CONS_R 11050
#define PM_IINFO_NUM_CONS_N 11051
#define PM_IINFO_NUM_VARS_LB 11052
#define PM_IINFO_NUM_VARS_UB 11053
#define PM_IINFO_NUM_VARS_LUB 11054
#define PM_IINFO_NUM_VARS_FR 11055
#define PM_IINFO_NUM_VARS_FX 11056
#define PM_IINFO_NUM_SPARS 11059
#define PM_IINFO_NUM_SUF_INTS 11062
#define PM_IINFO_NUM_IIS_INTS 11063
#define PM_DINFO_OBJRANK 11073
#define PM_DINFO_OBJWEIGHT 11074
#define PM_DINFO_OBJSENSE 11075
#define PM_DINFO_OBJRELTOL 11076
#define PM_DINFO_OBJABSTOL 11077
#define PM_DINFO_OBJTIMLIM 11078
#define PM_IINFO_NUM_NLP_COUNT 11079
#define PM_IINFO_METHOD 11200
#define PM_DINFO_POBJ 11201
#define PM_DINFO_DOBJ 11202
#define PM_DINFO_PINFEAS 11203
#define PM_DINFO_DINFEAS 11204
#define PM_IINFO_MODEL_STATUS 11205
#define PM_IINFO_PRIMAL_STATUS 11206
#define PM_IINFO_DUAL_STATUS 11207
#define PM_IINFO_BASIC_STATUS 11208
#define PM_IINFO_BAR_ITER 11209
#define PM_IINFO_SIM_ITER 11210
#define PM_IINFO_NLP_ITER 11211
#define PM_IINFO_ELAPSED_TIME 11212
#define PM_DINFO_MSW_POBJ 11213
#define PM_IINFO_MSW_PASS 11214
#define PM_IINFO_MSW_NSOL 11215
#define PM_IINFO_IPM_STATUS 11216
#define PM_DINFO_IPM_POBJ 11217
#define PM_DINFO_IPM_DOBJ 11218
#define PM_DINFO_IPM_PINFEAS 11219
#define PM_DINFO_IPM_DINFEAS 11220
#define PM_IINFO_NLP_CALL_FUN 11221
#define PM_IINFO_NLP_CALL_DEV 11222
#define PM_IINFO_NLP_CALL_HES 11223
#define PM_IINFO_BAR_THREADS 11229
#define PM_IINFO_NLP_THREADS 11230
#define PM_IINFO_SIM_THREADS 11231
#define PM_SINFO_NLP_THREAD_LOAD 11233
#define PM_IINFO_ARCH_ID 11237
#define PM_IINFO_LPTOOL 11241
#define PM_IINFO_MIP_STATUS 11300
#define PM_DINFO_MIP_OBJ 11301
#define PM_DINFO_MIP_BESTBOUND 11302
#define PM_IINFO_MIP_SIM_ITER 11303
#define PM_IINFO_MIP_BAR_ITER 11304
#define PM_IINFO_MIP_NLP_ITER 11305
#define PM_IINFO_MIP_BRANCHCOUNT 11306
#define PM_IINFO_MIP_NEWIPSOL 11307
#define PM_IINFO_MIP_LPCOUNT 11308
#define PM_IINFO_MIP_ACTIVENODES 11309
#define PM_IINFO_MIP_LTYPE 11310
#define PM_IINFO_MIP_AOPTTIMETOSTOP 11311
#define PM_IINFO_MIP_NUM_TOTAL_CUTS 11312
#define PM_IINFO_MIP_GUB_COVER_CUTS 11313
#define PM_IINFO_MIP_FLOW_COVER_CUTS 11314
#define PM_IINFO_MIP_LIFT_CUTS 11315
#define PM_IINFO_MIP_PLAN_LOC_CUTS 11316
#define PM_IINFO_MIP_DISAGG_CUTS 11317
#define PM_IINFO_MIP_KNAPSUR_COVER_CUTS 11318
#define PM_IINFO_MIP_LATTICE_CUTS 11319
#define PM_IINFO_MIP_GOMORY_CUTS 11320
#define PM_IINFO_MIP_COEF_REDC_CUTS 11321
#define PM_IINFO_MIP_GCD_CUTS 11322
#define PM_IINFO_MIP_OBJ_CUT 11323
#define PM_IINFO_MIP_BASIS_CUTS 11324
#define PM_IINFO_MIP_CARDGUB_CUTS 11325
#define PM_IINFO_MIP_CLIQUE_CUTS 11326
#define PM_IINFO_MIP_CONTRA_CUTS 11327
#define PM_IINFO_MIP_GUB_CONS 11328
#define PM_IINFO_MIP_GLB_CONS 11329
#define PM_IINFO_MIP_PLANTLOC_CONS 11330
#define PM_IINFO_MIP_DISAGG_CONS 11331
#define PM_IINFO_MIP_SB_CONS 11332
#define PM_IINFO_MIP_IKNAP_CONS 11333
#define PM_IINFO_MIP_KNAP_CONS 11334
#define PM_IINFO_MIP_NLP_CONS 11335
#define PM_IINFO_MIP_CONT_CONS 11336
#define PM_DINFO_MIP_TOT_TIME 11347
#define PM_DINFO_MIP_OPT_TIME 11348
#define PM_DINFO_MIP_HEU_TIME 11349
#define PM_IINFO_MIP_SOLSTATUS_LAST_BRANCH 11350
#define PM_DINFO_MIP_SOLOBJVAL_LAST_BRANCH 11351
#define PM_IINFO_MIP_HEU_LEVEL 11352
#define PM_DINFO_MIP_PFEAS 11353
#define PM_DINFO_MIP_INTPFEAS 11354
#define PM_DINFO_MIP_ROOT_PRE_TIME 11360
#define PM_IINFO_MIP_THREADS 11367
#define PM_SINFO_MIP_THREAD_LOAD 11368
#define PM_IINFO_MIP_STRATEGY_MASK 11374
#define PM_DINFO_MIP_TIME_TO_BESTSOL 11376
#define PM_DINFO_GOP_OBJ 11600
#define PM_IINFO_GOP_SIM_ITER 11601
#define PM_IINFO_GOP_BAR_ITER 11602
#define PM_IINFO_GOP_NLP_ITER 11603
#define PM_DINFO_GOP_BESTBOUND 11604
#define PM_IINFO_GOP_STATUS 11605
#define PM_IINFO_GOP_LPCOUNT 11606
#define PM_IINFO_GOP_NLPCOUNT 11607
#define PM_IINFO_GOP_MIPCOUNT 11608
#define PM_IINFO_GOP_NEWSOL 11609
#define PM_IINFO_GOP_BOX 11610
#define PM_IINFO_GOP_BBITER 11611
#define PM_IINFO_GOP_SUBITER 11612
#define PM_IINFO_GOP_MIPBRANCH 11613
#define PM_IINFO_GOP_ACTIVEBOXES 11614
#define PM_IINFO_GOP_TOT_TIME 11615
#define PM_IINFO_GOP_MAXDEPTH 11616
#define PM_DINFO_GOP_SIM_ITER 11619
#define PM_DINFO_GOP_BAR_ITER 11620
#define PM_DINFO_GOP_NLP_ITER 11621
#define PM_DINFO_GOP_LPCOUNT 11622
#define PM_DINFO_GOP_NLPCOUNT 11623
#define PM_DINFO_GOP_MIPCOUNT 11624
#define PM_DINFO_GOP_BBITER 11625
#define PM_DINFO_GOP_SUBITER 11626
#define PM_DINFO_GOP_MIPBRANCH 11627
#define PM_DINFO_GOP_FIRST_TIME 11628
#define PM_DINFO_GOP_BEST_TIME 11629
#define PM_IINFO_GOP_THREADS 11631
#define PM_SINFO_GOP_THREAD_LOAD 11632
#define PM_DINFO_SUB_OBJ 11700
#define PM_DINFO_SUB_PINF 11701
#define PM_DINFO_CUR_OBJ 11702
#define PM_IINFO_CUR_ITER 11703
#define PM_DINFO_CUR_BEST_BOUND 11704
#define PM_IINFO_CUR_STATUS 11705
#define PM_IINFO_CUR_LP_COUNT 11706
#define PM_IINFO_CUR_BRANCH_COUNT 11707
#define PM_IINFO_CUR_ACTIVE_COUNT 11708
#define PM_IINFO_CUR_NLP_COUNT 11709
#define PM_IINFO_CUR_MIP_COUNT 11710
#define PM_IINFO_CUR_CUT_COUNT 11711
#define PM_DINFO_CUR_ITER 11712
#define PM_DINFO_CUR_TIME 11713
#define PM_DINFO_GEN_PERCENT 11800
#define PM_IINFO_GEN_NONZ_TTL 11801
#define PM_IINFO_GEN_NONZ_NL 11802
#define PM_IINFO_GEN_ROW_NL 11803
#define PM_IINFO_GEN_VAR_NL 11804
#define PM_IINFO_IIS_BAR_ITER 11850
#define PM_IINFO_IIS_SIM_ITER 11851
#define PM_IINFO_IIS_NLP_ITER 11852
#define PM_IINFO_IIS_TOT_TIME 11856
#define PM_IINFO_IIS_ACT_NODE 11857
#define PM_IINFO_IIS_LPCOUNT 11858
#define PM_IINFO_IIS_NLPCOUNT 11859
#define PM_IINFO_IIS_MIPCOUNT 11860
#define PM_IINFO_IIS_THREADS 11861
#define PM_IINFO_IUS_BAR_ITER 11875
#define PM_IINFO_IUS_SIM_ITER 11876
#define PM_IINFO_IUS_NLP_ITER 11877
#define PM_IINFO_IUS_TOT_TIME 11881
#define PM_IINFO_IUS_ACT_NODE 11882
#define PM_IINFO_IUS_LPCOUNT 11883
#define PM_IINFO_IUS_NLPCOUNT 11884
#define PM_IINFO_IUS_MIPCOUNT 11885
#define PM_IINFO_IUS_THREADS 11886
#define PM_IINFO_ERR_OPTIM 11999
#define PM_SINFO_MODEL_FILENAME 12950
#define PM_SINFO_MODEL_SOURCE 12951
#define PM_SINFO_STOC_FILENAME 12954
#define PM_DINFO_STOC_EVOBJ 13201
#define PM_DINFO_STOC_EVPI 13202
#define PM_DINFO_STOC_PINFEAS 13203
#define PM_DINFO_STOC_DINFEAS 13204
#define PM_IINFO_STOC_SIM_ITER 13207
#define PM_IINFO_STOC_BAR_ITER 13208
#define PM_IINFO_STOC_NLP_ITER 13209
#define PM_DINFO_STOC_TOTAL_TIME 13217
#define PM_IINFO_STOC_STATUS 13218
#define PM_IINFO_STOC_NUM_SCENARIOS 13220
#define PM_DINFO_STOC_NUM_SCENARIOS 13221
#define PM_IINFO_STOC_NUM_STAGES 13222
#define PM_DINFO_STOC_NUM_COLS_DETEQI 13231
#define PM_DINFO_STOC_NUM_ROWS_DETEQI 13233
#define PM_IINFO_STOC_NUM_NBF_CUTS 13244
#define PM_IINFO_STOC_NUM_NBO_CUTS 13245
#define PM_DINFO_STOC_EVMU 13287
#define PM_IINFO_STOC_THREADS 13341
#define PM_SINFO_STOC_THREAD_LOAD 13344
#define PM_IINFO_STOC_NUM_BUCKETS 13345
/* END INFORMATION KEYS */

/* One information item into pResult: an int, a double or a text by the
 * key's kind. 2009 when the item is not available (some keys still write a
 * neutral value), 2010 for a NULL model (except the version and platform
 * keys); a NULL pResult returns 0. */
PM_API int PMgetInfo(pPMmodel pModel, int nKey, void *pResult);
/* As PMgetInfo for integer (double) keys only; 2009 for other keys. */
PM_API int PMgetIntInfo(pPMmodel pModel, int nKey, int *pnResult);
PM_API int PMgetDouInfo(pPMmodel pModel, int nKey, double *pdResult);
/* Kind of an information key or parameter id: 4 integer, 8 double, 0 text,
 * -1 unknown. pHandle is not used. */
PM_API int PMgetDataType(void *pHandle, int nId);
/* Variables by kind ('I' columns bounded [0, 1], set members and
 * semicontinuous columns count as binaries), and the constraints that hold
 * each kind. Every output may be NULL. */
PM_API int PMgetVarTypeCount(pPMmodel pModel, int *pnCont, int *pnBin, int *pnInt);
PM_API int PMgetVarTypeCountByCons(pPMmodel pModel, int *pnConsWithCont, int *pnConsWithBin,
                                   int *pnConsWithInt);
/* Version text "major.minor.build.revision" and the build text; either may
 * be NULL. */
PM_API void PMgetVersionInfo(char *pachVernum, char *pachBuildDate);
/* Result and structure getters (outputs may be NULL unless stated). */
PM_API int PMgetBlockStructure(pPMmodel pModel, int *pnBlock, int *panRblock, int *panCblock,
                               int *pnType);
PM_API int PMgetIIS(pPMmodel pModel, int *pnSuf_r, int *pnIIS_r, int *paiCons, int *pnSuf_c,
                    int *pnIIS_c, int *paiVars, int *panBnds);
PM_API int PMgetIISInts(pPMmodel pModel, int *pnSuf_xnt, int *pnIIS_xnt, int *paiVars);
PM_API int PMgetIUS(pPMmodel pModel, int *pnSuf, int *pnIUS, int *paiVars);
PM_API int PMgetIterCount(pPMmodel pModel, int *pnSimIter, int *pnBarIter, int *pnNlpIter);
PM_API int PMgetMIPIterCount(pPMmodel pModel, double *pdSimIter, double *pdBarIter,
                             double *pdNlpIter);
PM_API int PMgetBranchCount(pPMmodel pModel, int *pnBranches);
PM_API int PMgetLPCount(pPMmodel pModel, int *pnLPs);
PM_API int PMgetModelEnv(pPMmodel pModel, pPMenv *ppEnv);
/* paModels holds one entry per model (PMgetEnvModelCount). */
PM_API int PMgetEnvModelList(pPMenv pEnv, pPMmodel *paModels);
PM_API int PMgetEnvModelCount(pPMenv pEnv, int *pnModels);
/* Solution kinds: 11 primal values, 12 duals, 13 slacks, 14 reduced costs;
 * 15 to 18 the same of the interior-point solution. */
PM_API int PMgetSolution(pPMmodel pModel, int nWhich, double *padValues);
/* Everything at once; nWhich -1 takes the interior-point vectors. */
PM_API int PMgetSolution2(pPMmodel pModel, int nWhich, int *pnModStatus, int *pnPrimStatus,
                          int *pnDualStatus, int *pnBasStatus, int *panCstatus,
                          int *panRstatus, double *padPrimal, double *padSlacks,
                          double *padDuals, double *padRedCosts, double *pdPobj,
                          double *pdDobj, double *pdPinf, double *pdDinf);
PM_API int PMgetConeDatai(pPMmodel pModel, int iCone, char *pchConeType, double *pdConeAlpha,
                          int *piNnz, int *piCols);
/* The calling thread's number in the current parallel team (0 outside). */
PM_API int PMgetThreadNum(void);
PM_API int PMgetALLDIFFData(pPMmodel pModel, int *pnALLDIFF, int *paiAlldiffDim,
                            int *paiAlldiffL, int *paiAlldiffU, int *paiAlldiffBeg,
                            int *paiAlldiffVar);
PM_API int PMgetALLDIFFDatai(pPMmodel pModel, int iALLDIFF, int *pnAlldiffDim, int *pnAlldiffL,
                             int *pnAlldiffU, int *paiAlldiffVar);
/* paiPOSDbeg holds count + 1 entries. */
PM_API int PMgetPOSDData(pPMmodel pModel, int *pnPOSD, int *paiPOSDdim, int *paiPOSDnnz,
                         int *paiPOSDbeg, int *paiPOSDrowndx, int *paiPOSDcolndx,
                         int *paiPOSDvarndx);
PM_API int PMgetPOSDDatai(pPMmodel pModel, int iPOSD, int *pnPOSDdim, int *pnPOSDnnz,
                          int *paiPOSDrowndx, int *paiPOSDcolndx, int *paiPOSDvarndx);

/* ------------------------------------------------------------------------ */
/* Solving                                                                   */
/* ------------------------------------------------------------------------ */

/* Methods of PMoptimize. */
#define PM_METHOD_FREE 0
#define PM_METHOD_PSIMPLEX 1
#define PM_METHOD_DSIMPLEX 2
#define PM_METHOD_BARRIER 3
#define PM_METHOD_NLP 4
#define PM_METHOD_MULTIS 6
#define PM_METHOD_SPRINT 11

/* Model, primal, dual, basic and barrier status codes. */
#define PM_STATUS_OPTIMAL 1
#define PM_STATUS_BASIC_OPTIMAL 2
#define PM_STATUS_INFEASIBLE 3
#define PM_STATUS_UNBOUNDED 4
#define PM_STATUS_FEASIBLE 5
#define PM_STATUS_INFORUNB 6
#define PM_STATUS_NEAR_OPTIMAL 7
#define PM_STATUS_LOCAL_OPTIMAL 8
#define PM_STATUS_LOCAL_INFEASIBLE 9
#define PM_STATUS_CUTOFF 10
#define PM_STATUS_NUMERICAL_ERROR 11
#define PM_STATUS_UNKNOWN 12
#define PM_STATUS_UNLOADED 13
#define PM_STATUS_LOADED 14

/* Solves a continuous model (integer types are not looked at) by nMethod;
 * *pnStatus (may be NULL) receives the model status. An unloaded model
 * answers 2031 and leaves *pnStatus as it was. */
PM_API int PMoptimize(pPMmodel pModel, int nMethod, int *pnStatus);
/* Writes the explicit LP dual of a loaded model into the empty pDualModel. */
PM_API int PMgetDualModel(pPMmodel pModel, pPMmodel pDualModel);
/* Solves a pure continuous conic model by the barrier (2006 for any other
 * model); *pnStatus (may be NULL) receives the model status. */
PM_API int PMoptimizeConic(pPMmodel pModel, int *pnStatus);
/* 0 when the model is convex or there is nothing to test; 2018 when the
 * barrier finds it not convex; 2029 for nonlinear models. */
PM_API int PMcheckConvexity(pPMmodel pModel);
/* Loads the next alternative optimal solution of a solved LP (2009 when
 * there is no further one; the next call starts over). */
PM_API int PMgetNextBestSol(pPMmodel pModel, int *pnStatus);
/* Runs an outside solver's command-line program on the model (nSolver 3)
 * and loads its solution; nFormat is the MPS format of PMwriteMPSFile. */
PM_API int PMsolveExternally(pPMmodel pModel, int nSolver, int nMethod, int nFormat);

/* Block structure: finds one of nType (0 choose, 1 none, 2 independent
 * blocks, 3 dual angular, 4 block angular, 6 dual angular numbered from 0)
 * with nBlock blocks, and reads or writes it as a TIME-style block file. */
PM_API int PMfindBlockStructure(pPMmodel pModel, int nBlock, int nType);
PM_API int PMreadBlockStructure(pPMmodel pModel, const char *pszFilename);
PM_API int PMwriteBlockStructure(pPMmodel pModel, const char *pszFilename);
/* Name of stage (block period) nStage into pachName (room for 256 bytes);
 * 2009 when the model has no stage names. */
PM_API int PMgetStageName(pPMmodel pModel, int nStage, char *pachName);

/* In-place model modification. Index lists are read-only inputs; a failing
 * call validates its input first and leaves the model as it was. */
PM_API int PMsetProbAllocSizes(pPMmodel pModel, int nVars, int nCons, int nQCmatrices,
                               int nNonzeros, int nQCterms, int nNLPnonzeros);
PM_API int PMsetProbNameAllocSizes(pPMmodel pModel, int nVarNameBytes, int nConNameBytes);
PM_API int PMaddEmptySpacesAcolumns(pPMmodel pModel, int *paiExtra);
PM_API int PMaddEmptySpacesAcolumns2(pPMmodel pModel, int *paiExtra);
PM_API int PMIapplyPostModifyCommonTasks(pPMmodel pModel, int nFlags);
PM_API int PMmodifyObjConstant(pPMmodel pModel, double dObjConst);
PM_API int PMmodifyLowerBounds(pPMmodel pModel, int nVars, const int *paiVars, const double *padL);
PM_API int PMmodifyUpperBounds(pPMmodel pModel, int nVars, const int *paiVars, const double *padU);
PM_API int PMmodifyRHS(pPMmodel pModel, int nCons, const int *paiCons, const double *padB);
PM_API int PMmodifyConstraintType(pPMmodel pModel, int nCons, const int *paiCons,
                                  const char *pachConTypes);
PM_API int PMmodifyObjective(pPMmodel pModel, int nVars, const int *paiVars, const double *padC);
PM_API int PMmodifyVariableType(pPMmodel pModel, int nVars, const int *paiVars,
                                const char *pachVarTypes);
PM_API int PMmodifyPriorities(pPMmodel pModel, int nVars, const int *paiVars,
                              const int *paiPriorities);
PM_API int PMmodifyAj(pPMmodel pModel, int iVar1, int nRows, int *paiRows, double *padAj);
PM_API int PMmodifyAij(pPMmodel pModel, int iRow, int iVar, double dValue);
PM_API int PMdeleteAj(pPMmodel pModel, int iVar1, int nRows, int *paiRows);
PM_API int PMaddConstraints(pPMmodel pModel, int nNumaddcons, char *pszConTypes,
                            char **paszConNames, int *paiArows, double *padAvals,
                            int *paiAcols, double *padB);
PM_API int PMaddVariables(pPMmodel pModel, int nNumaddvars, char *pszVarTypes,
                          char **paszVarNames, int *paiAcols, int *pacAcols, double *padAcoef,
                          int *paiArows, double *padC, double *padL, double *padU);
PM_API int PMdeleteConstraints(pPMmodel pModel, int nCons, int *paiCons);
PM_API int PMdeleteVariables(pPMmodel pModel, int nVars, int *paiVars);
/* Cones, sets, semicontinuous columns and quadratic terms of a loaded
 * model. Deletions take indices (positions in the semicontinuous list);
 * invalid and repeated indices are ignored. */
PM_API int PMaddCones(pPMmodel pModel, int nCone, const char *pszConeTypes,
                      const double *padConeAlpha, char **paszConenames,
                      const int *paiConebegcol, const int *paiConecols);
PM_API int PMmodifyCone(pPMmodel pModel, char cConeType, int iConeNum, int iConeNnz,
                        const int *paiConeCols, double dConeAlpha);
PM_API int PMdeleteCones(pPMmodel pModel, int nCones, const int *paiCones);
PM_API int PMaddSETS(pPMmodel pModel, int nSETS, const char *pszSETStype, const int *paiCARDnum,
                     const int *paiSETSbegcol, const int *paiSETScols);
PM_API int PMmodifySET(pPMmodel pModel, int cSETtype, int iSET, int nSETSnnz,
                       const int *paiSETSvars);
PM_API int PMdeleteSETS(pPMmodel pModel, int nSETS, const int *paiSETS);
PM_API int PMmodifySemiContVars(pPMmodel pModel, int nSC, const int *paiSCvars, const double *padL,
                                const double *padU);
PM_API int PMdeleteSemiContVars(pPMmodel pModel, int nSC, const int *paiSCpositions);
PM_API int PMaddQCterms(pPMmodel pModel, int nQCnonzeros, const int *paiQCconndx,
                        const int *paiQCvarndx1, const int *paiQCvarndx2, const double *padQCcoef);
PM_API int PMdeleteQCterms(pPMmodel pModel, int nCons, const int *paiCons);
/* Nonlinear objective columns (given strictly ascending; values replace
 * their costs when not NULL) and nonlinear matrix entries. */
PM_API int PMaddNLPobj(pPMmodel pModel, int nCols, int *paiCols, const double *padColj);
PM_API int PMdeleteNLPobj(pPMmodel pModel, int nCols, const int *paiCols);
PM_API int PMaddNLPAj(pPMmodel pModel, int iVar1, int nRows, int *paiRows, double *padAj);
PM_API int PMaddEmptySpacesNLPAcolumns(pPMmodel pModel, int *paiExtra);

/* Model copies, compression and loaded results. A copy lives in the
 * source's environment and owns all of its data. Orders: entry i names the
 * source row (column) that becomes row (column) i of the copy. */
PM_API pPMmodel PMcopyModel(pPMmodel pModel, int *pnErrorcode);
PM_API pPMmodel PMcopyPermutedModel(pPMmodel pModel, int nStocFlag, const int *paiRowOrder,
                                    const int *paiColOrder, int *pnErrorcode, void *pSetup);
/* The presolved model: the presolve a solve would run (by the model's class
 * and presolve level), without the solve. After a positive presolve outcome
 * the result is also the model's presolved model and the model deletes it
 * (do not delete it yourself); otherwise the caller owns it. NULL with code
 * 0 when the presolve made no reduced model; 2009 for presolve level 0. */
PM_API pPMmodel PMcreatePrepModel(pPMmodel pModel, int *pnErrorcode);
/* A presolved copy of the model's owner; the caller owns the result. */
PM_API pPMmodel PMcopyPrepModel(pPMmodel pModel, int *pnErrorcode);
PM_API pPMmodel PMgetMasterModel(pPMmodel pModel);
PM_API int PMcompressModel(pPMmodel pModel);
/* Range values of the rows as read from a model file (2009: none). */
PM_API int PMgetRangeData(pPMmodel pModel, double *padR);
PM_API int PMloadModelStatus(pPMmodel pModel, int *pnModelStatus, int *pnErrorCode);
PM_API int PMloadPrimalSolution(pPMmodel pModel, int *pnPrimalStatus, double *pdPobj,
                                const double *padPrimal, const double *padSlacks,
                                double *pdPinf);
PM_API int PMloadDualSolution(pPMmodel pModel, int *pnDualStatus, double *pdDobj,
                              const double *padDual, const double *padRedCosts,
                              double *pdDinf);
PM_API int PMloadSolutionInfo(pPMmodel pModel, int *pnMethod, int *pnElapsed, int *pnSimIter,
                              int *pnBarIter, int *pnNlpIter, int *pnPrimStatus,
                              int *pnDualStatus, int *pnBasStatus, double *pdPobj,
                              double *pdDobj, double *pdPinf, double *pdDinf);
/* Makes stored multistart solution nIndex the model's current solution. */
PM_API int PMloadMultiStartSolution(pPMmodel pModel, int nIndex);

/* Basis solves, sensitivity ranges and extreme rays. FTRAN takes a vector
 * by row and gives n_cons values by basis position; BTRAN the other way
 * round. The output arrays hold n_cons entries. */
PM_API int PMdoFTRAN(pPMmodel pModel, int *pnInCount, int *paiInIndex, double *padInValue,
                     int *pnOutCount, int *paiOutIndex, double *padOutValue);
PM_API int PMdoBTRAN(pPMmodel pModel, int *pnInCount, int *paiInIndex, double *padInValue,
                     int *pnOutCount, int *paiOutIndex, double *padOutValue);
PM_API int PMgetConstraintRanges(pPMmodel pModel, double *padDec, double *padInc);
PM_API int PMgetObjectiveRanges(pPMmodel pModel, double *padDec, double *padInc);
PM_API int PMgetBoundRanges(pPMmodel pModel, double *padDec, double *padInc);
PM_API int PMgetNLPRanges(pPMmodel pModel, int *pnStatus, double *padConDec,
                          double *padConInc, double *padObjDec, double *padObjInc,
                          double *padBndDec, double *padBndInc);
PM_API int PMgetExtremeRay(pPMmodel pModel, int *pnEntering, double *padColRay,
                           double *padRowRay);

/* Infeasibility and unboundedness analysis of a solved model: an irreducible
 * infeasible set (rows, column bounds, integrality restrictions) and an
 * irreducible unbounded set of columns, read back with PMgetIIS and
 * PMgetIUS; the writers put the set found into a model file. A level of 0
 * or less takes PM_IPARAM_IIS_ANALYZE_LEVEL (PM_IPARAM_IUS_ANALYZE_LEVEL). */
PM_API int PMfindIIS(pPMmodel pModel, int nLevel);
PM_API int PMfindIUS(pPMmodel pModel, int nLevel);
PM_API int PMwriteIIS(pPMmodel pModel, const char *pszFilename);
PM_API int PMwriteIUS(pPMmodel pModel, const char *pszFilename);

/* Objective pool: further linear objectives of a model, optimized
 * lexicographically after the model's own (objective 0). Parameter ids are
 * the PM_DINFO_OBJ* items (rank, weight, sense, tolerances, time limit). */
PM_API int PMaddObjPool(pPMmodel pModel, const double *padC, int nSense, int nRank,
                        double dRelOptTol);
PM_API int PMremObjPool(pPMmodel pModel, int nObjIndex);
PM_API int PMfreeObjPool(pPMmodel pModel);
PM_API int PMsetObjPoolParam(pPMmodel pModel, int nObjIndex, int nParam, double dValue);
PM_API int PMgetObjPoolParam(pPMmodel pModel, int nObjIndex, int nParam, double *pdValue);
PM_API int PMsetObjPoolInfo(pPMmodel pModel, int nObjIndex, int nParam, double dValue);
PM_API int PMgetObjPoolInfo(pPMmodel pModel, int nObjIndex, int nParam, double *pdValue);
PM_API int PMsetObjPoolName(pPMmodel pModel, int nObjIndex, const char *szName);
PM_API int PMgetObjPoolNumSol(pPMmodel pModel, int nObjIndex, int *pnNumSol);
PM_API int PMloadSolutionAt(pPMmodel pModel, int nObjIndex, int nSolIndex);

/* Solution summaries: every out-parameter may be NULL. */
PM_API int PMgetSolutionInfo(pPMmodel pModel, int *pnMethod, int *pnElapsed, int *pnSimIter,
                             int *pnBarIter, int *pnNlpIter, int *pnPrimStatus,
                             int *pnDualStatus, int *pnBasStatus, double *pdPobj,
                             double *pdDobj, double *pdPinf, double *pdDinf);
PM_API int PMgetCurrentMIPSolutionInfo(
    pPMmodel pModel, int *pnMIPstatus, double *pdMIPobj, double *pdBestBound,
    double *pdSpxIter, double *pdBarIter, double *pdNlpIter, int *pnLPcnt, int *pnBrnCnt,
    int *pnNumActive, int *pnCounter1, int *pnCounter2, int *pnCounter3, int *pnCounter4,
    int *pnContraCuts, int *pnObjCuts, int *pnGubCuts, int *pnLiftCuts, int *pnFlowCuts,
    int *pnGomoryCuts, int *pnGcdCuts, int *pnCliqueCuts, int *pnDisaggCuts,
    int *pnPlanLocCuts, int *pnLatticeCuts, int *pnCoefCuts);
PM_API int PMcalinfeasMIPsolution(pPMmodel pModel, double *pdIntPfeas, double *pbConsPfeas,
                                  double *pdPrimalMipsol);
PM_API int PMloadMIPSolutionInfo(
    pPMmodel pModel, const double *padPrimal, int *pnMIPstatus, double *pdMIPobj,
    double *pdBestBound, double *pdSpxIter, double *pdBarIter, double *pdNlpIter,
    int *pnLPcnt, int *pnBrnCnt, int *pnNumActive, int *pnCounter1, int *pnCounter2,
    int *pnCounter3, int *pnCounter4, int *pnContraCuts, int *pnObjCuts, int *pnGubCuts,
    int *pnLiftCuts, int *pnFlowCuts, int *pnGomoryCuts, int *pnGcdCuts, int *pnCliqueCuts,
    int *pnDisaggCuts, int *pnPlanLocCuts, int *pnLatticeCuts, int *pnCoefCuts);
PM_API int PMloadGASolution(pPMmodel pModel, int nIndex);

/* Information queries from inside a progress callback at location nLocation. */
PM_API int PMgetCallbackInfo(pPMmodel pModel, int nLocation, int nQuery, void *pvResult);
PM_API int PMgetMIPCallbackInfo(pPMmodel pModel, int nQuery, void *pvResult);
PM_API int PMgetQuickbackInfo(pPMmodel pModel, int nLocation, int nQuery, void *pvResult);
PM_API int PMgetProgressInfo(pPMmodel pModel, int nLocation, int nQuery, void *pvResult);

/* Instruction lists: a model given as postfix code (operator codes 1001 to
 * 1192, operand words after the operator). Objective senses 1 minimize, -1
 * maximize; row types 'E', 'L', 'G', 'N'; variable types 'C', 'B', 'I',
 * 'S' (NULL: all continuous); begins and lengths locate each objective and
 * row in panInstruct. paiVars, padVarVal, padLB and padUB may be NULL. */
PM_API int PMloadInstruct(pPMmodel pModel, int nCons, int nObjs, int nVars, int nNumbers,
                          const int *panObjSense, const char *pszConType,
                          const char *pszVarType, const int *panInstruct, int nInstruct,
                          const int *paiVars, const double *padNumVal, const double *padVarVal,
                          const int *paiObjBeg, const int *panObjLen, const int *paiConBeg,
                          const int *panConLen, const double *padLB, const double *padUB);
/* Strings of an instruction-list model (before it has rows or columns):
 * loaded in one call, or one at a time and then built. Each string's value
 * is its rank among the distinct texts in byte order, from 1; the code's
 * string operands compare by these values. */
PM_API int PMloadStringData(pPMmodel pModel, int nStrings, char **paszStrings);
PM_API int PMloadString(pPMmodel pModel, char *szString);
PM_API int PMbuildStringData(pPMmodel pModel);
PM_API int PMgetStringValue(pPMmodel pModel, int iString, double *pdValue);
PM_API int PMdeleteStringData(pPMmodel pModel);
PM_API int PMdeleteString(pPMmodel pModel);
/* Evaluates the instruction code of a row (nSet 0 objectives, 1 rows; iRow
 * -1: the code words nCodeBegin .. nCodeEnd - 1 of the set). nMode 0 expands
 * the row into constant, linear and quadratic parts; 1, 2 or 3 give the value
 * at padX (with padDeriv: the partial by variable nLevel); -2 the gradient
 * into padDeriv; 4 second derivatives up to level nLevel; -3 is 3 for the
 * global solver. With both bound arrays and an enclosure output the
 * enclosure over the box is computed alongside (padX NULL: only it). Outputs
 * are written also on 2019 (a value outside an operator's domain) and 2058
 * (a string result). */
PM_API int PMexecuteInstruct(pPMmodel pModel, int nMode, int nSet, int iRow, int nLevel,
                             int nCodeBegin, int nCodeEnd, double *padX, double *padVarLower,
                             double *padVarUpper, double *pdValue, double *padDeriv,
                             double *pdLower, double *pdUpper);
/* The instruction lists of a model: the main objective's code (begin 0),
 * then every row's code; every output may be NULL. 2009 when the model
 * holds no instruction lists. */
PM_API int PMgetInstruct(pPMmodel pModel, int *pnObjSense, char *pachConType, char *pachVarType,
                         int *panCode, double *padNumVal, double *padVarVal, int *panObjBeg,
                         int *panObjLength, int *panConBeg, int *panConLength,
                         double *padLwrBnd, double *padUprBnd);
/* A model whose objective and rows are each one call of the user function
 * over all columns (first argument: -1 for the objective, else the row). */
PM_API int PMloadNLPDense(pPMmodel pModel, int nCons, int nVars, int nObjSense,
                          const char *pszConTypes, const char *pszVarTypes, const double *padX0,
                          const double *padL, const double *padU);

/* Nonzero data of a model (int32 values): 12957 the columns ordered by
 * ascending nonzero count (ties in index order), 12958 the rows likewise,
 * 12959 / 12960 each column's / row's 0-based rank in that order (available
 * once an order was requested), 12961 / 12962 the nonzero count of each
 * column / row. Other keys write nothing and return 0; 2009 when the data
 * are not available. */
PM_API int PMgetNnzData(pPMmodel pModel, int nKey, int *panValues);

/* ------------------------------------------------------------------------ */
/* Pemlo text model files                                                    */
/* ------------------------------------------------------------------------ */

/* Writes the linear part of a loaded model (objective, rows, bounds,
 * integer marks) as Pemlo text (plain file). 2010 NULL argument, 2031 model
 * not loaded, 2009 model busy, 2002 file not created or path longer than
 * 254 bytes, 2007 objective sense neither 1 nor -1. */
PM_API int PMwritePEMLOFile(pPMmodel pModel, const char *pszFilename);
/* Writes the explicit dual of a linear model as Pemlo text: nSense -1 as
 * built, 1 with negated costs and the opposite objective sense (2007 for
 * another value); 2009 when the model is not loaded or busy. */
PM_API int PMwriteDualPEMLOFile(pPMmodel pModel, const char *pszFilename, int nSense);
/* Reads Pemlo text into an empty model: with bit 0x400 of the model's
 * PM_IPARAM_COPY_MODE through the grammar-driven reader (plain files), else
 * through the hand-written reader (names ending in ".gz" read compressed).
 * 2010 NULL argument, 2030 model holds data (unchanged), 2002 file not
 * opened, 2003 empty text, over-long line or repeated row name, 2025 token
 * out of place, 2029 a QCP declaration (grammar); after a failure the model
 * is empty and PMgetFileError gives "Error at line %d.". */
PM_API int PMreadPEMLOFile(pPMmodel pModel, const char *pszFilename);
/* As PMreadPEMLOFile with the hand-written reader, over nStreamLen bytes of
 * an in-memory text. */
PM_API int PMreadPEMLOStream(pPMmodel pModel, const char *pszStream, int nStreamLen);
/* The grammar-driven reader of PMreadPEMLOFile (plain files only). */
PM_API int PMreadPEMLOFileX(pPMmodel pModel, const char *pszFilename);

/* ------------------------------------------------------------------------ */
/* LP-format model files and MPX text                                        */
/* ------------------------------------------------------------------------ */

/* Reads an LP-format file (names ending in ".gz" read compressed) into an
 * empty model. Codes as PMreadPEMLOFile; 2003 also for an empty text. */
PM_API int PMreadLPFile(pPMmodel pModel, const char *pszFilename);
/* As PMreadLPFile over nStreamLen bytes of an in-memory text. */
PM_API int PMreadLPStream(pPMmodel pModel, const char *pszStream, int nStreamLen);
/* Writes the linear and quadratic part of a loaded model as MPX text.
 * nOptions: bit 0x1 (or 0) a blank between coefficient and name, an even
 * non-zero value '*'; bit 0x4 no labels and no inserted line feeds. A NULL
 * path writes nothing. 2010 NULL model, 2009 model not loaded or busy, 2002
 * file not created, 2007 objective sense, 2004 a row sense other than 'E',
 * 'G' or 'L' (the file keeps the rows before it). */
PM_API int PMwriteMPXFile(pPMmodel pModel, const char *pszFilename, int nOptions);

/* ------------------------------------------------------------------------ */
/* Parameter tuner                                                            */
/* ------------------------------------------------------------------------ */

/* The tuner solves a set of model instances under a baseline and
 * nMaxParsets alternative parameter configurations (static groups of fixed
 * values, dynamic parameters drawn at random from a seeded generator) and
 * reports per instance and on average which configuration did best. Every
 * function returns an error code; 2010 for a NULL environment. */
PM_API int PMresetTuner(pPMenv pEnv);
PM_API int PMclearTuner(pPMenv pEnv);
PM_API int PMprintTuner(pPMenv pEnv);
PM_API int PMaddTunerInstance(pPMenv pEnv, const char *szFile);
PM_API int PMaddTunerModelInstance(pPMenv pEnv, const char *szKey, pPMmodel pModel);
PM_API int PMaddTunerZStatic(pPMenv pEnv, int jGroupId, int iParam, double dValue);
PM_API int PMaddTunerZDynamic(pPMenv pEnv, int iParam);
PM_API int PMaddTunerOption(pPMenv pEnv, const char *szKey, double dValue);
PM_API int PMaddTunerStrOption(pPMenv pEnv, const char *szKey, const char *szValue);
PM_API int PMsetTunerOption(pPMenv pEnv, const char *szKey, double dValue);
PM_API int PMsetTunerStrOption(pPMenv pEnv, const char *szKey, const char *szValue);
PM_API int PMgetTunerOption(pPMenv pEnv, const char *szKey, double *pdValue);
PM_API int PMgetTunerStrOption(pPMenv pEnv, const char *szKey, char *szValue);
PM_API int PMgetTunerSpace(pPMenv pEnv, int *paiParams, int *pnParams);
PM_API int PMrunTuner(pPMenv pEnv);
PM_API int PMrunTunerFile(pPMenv pEnv, const char *szJsonFile);
PM_API int PMrunTunerString(pPMenv pEnv, const char *szJsonString);
PM_API int PMgetTunerResult(pPMenv pEnv, const char *szkey, int jInstance, int kConfig,
                            double *pdValue);
PM_API int PMdisplayTunerResults(pPMenv pEnv);
PM_API int PMwriteTunerParameters(pPMenv pEnv, const char *szFile, int jInstance, int mCriterion);

/* ------------------------------------------------------------------------ */
/* Quarv modelling-language files                                            */
/* ------------------------------------------------------------------------ */

/* Writes a loaded model as a Quarv model (plain file): objective, rows with
 * their quadratic parts, bounds and integer marks; a model given as
 * instruction lists answers 2029 (not written by this build). 2010 NULL
 * argument, 2009 model not loaded or busy, 2002 file not created or path
 * longer than 254 bytes, 2007 objective sense neither 1 nor -1, 2004 a row
 * sense other than 'E', 'G' or 'L' (the file keeps the rows before it). */
PM_API int PMwriteQUARVFile(pPMmodel pModel, const char *pszFilename);

/* ------------------------------------------------------------------------ */
/* LP at the MIP incumbent; row properties and objective of instruction      */
/* lists                                                                     */
/* ------------------------------------------------------------------------ */

/* Fixes the integer columns (and set members and semicontinuous columns) at
 * the MIP incumbent, re-solves the rest and returns its primal values,
 * duals, reduced costs and basis; every array may be NULL. The model's
 * bounds, parameters and result records are as before afterwards. 2009
 * without a MIP solution of status 1, 5 or 8; 2019 when the re-solve ends
 * without a solution. */
PM_API int PMgetDualMIPsolution(pPMmodel pModel, double *padPrimal, double *padDual,
                                double *padRedcosts, int *panCstatus, int *panRstatus);
/* The same re-solve for a model with semidefinite blocks: the SDP matrices'
 * primal and dual values of the solution record (both arrays required). */
PM_API int PMgetMIPSDPSolution(pPMmodel pModel, double *padSDPprimal, double *padSDPdual);
/* Row slacks (right-hand side minus activity) at the MIP incumbent. */
PM_API int PMgetMIPSlacks(pPMmodel pModel, double *padSlacks);
/* Duals, reduced costs and basis of the LP at the MIP incumbent, computed on
 * first request and kept with the MIP solution. 2010 NULL output. */
PM_API int PMgetMIPDualSolution(pPMmodel pModel, double *padDual);
PM_API int PMgetMIPReducedCosts(pPMmodel pModel, double *padRedCosts);
PM_API int PMgetMIPBasis(pPMmodel pModel, int *panCstatus, int *panRstatus);
/* The set part of an IIS: numbers of sufficient and IIS sets, set indices. */
PM_API int PMgetIISSETs(pPMmodel pModel, int *pnSuf_sets, int *pnIIS_sets, int *paiSets);
/* Property code (0 to 6) of row i of an instruction-list model, -1 for the
 * objective. */
PM_API int PMsetConstraintProperty(pPMmodel pModel, int iCon, int nProperty);
PM_API int PMgetConstraintProperty(pPMmodel pModel, int iCon, int *pnProperty);
/* Branching priority of a variable for the global solver, -100 to 100. */
PM_API int PMsetGOPVariablePriority(pPMmodel pModel, int iVar, int nPriority);
PM_API int PMgetGOPVariablePriority(pPMmodel pModel, int iVar, int *pnPriority);
/* Replaces the objective's instruction code (nKeep != 0 keeps the former
 * objective restorable); the zero objective; the kept objective back. */
PM_API int PMmodifyInstructionObjective(pPMmodel pModel, int nKeep, int nCode,
                                        const int *panCode);
PM_API int PMzeroOutInstructionObjective(pPMmodel pModel, int nKeep);
PM_API int PMrestoreInstructionObjective(pPMmodel pModel);
/* Appends to a host's PMloadInstruct arrays a variable v >= 0 and the row
 * "x_v" of type 'G' that states it; the counts grow by 1, 1 and 2. The two
 * per-variable and per-row int arrays may be NULL. */
PM_API int PMaddInstructDummyVariable(int *pnVars, int *pnCons, int *pnCode, int *paiConBeg,
                                      int *panConLen, int *panCode, char *pachVarType,
                                      char *pachConType, double *padL, double *padU,
                                      int *panVarInt, int *panConInt);

/* ------------------------------------------------------------------------ */
/* Presolved model export                                                    */
/* ------------------------------------------------------------------------ */

/* Presolves the model as a solve would (PMcreatePrepModel) and writes the
 * reduced model twice: as MPS (nFormat 0 free, 1 fixed) under the path with
 * its extension replaced by ".mps", and as Pemlo text under ".rur". Returns
 * the code of the Pemlo text export, or the presolve's error; 2010 NULL
 * argument, 2002 a path whose new name would exceed 254 bytes (nothing
 * written), 2009 when the presolve leaves no reduced model. The fourth
 * argument is not used. */
PM_API int PMwriteReducedMPSFile(pPMmodel pModel, const char *pszFilename, int nFormat,
                                 int nReserved);

/* ------------------------------------------------------------------------ */
/* Cut pool                                                                  */
/* ------------------------------------------------------------------------ */

/* Frees the model's pool of cutting planes and compacts the model's column
 * storage; 0 (also for a NULL model or a model without a pool). */
PM_API int PMfreeCutpool(pPMmodel pModel);

#ifdef __cplusplus
}
#endif

#endif /* PEMLO_H */
