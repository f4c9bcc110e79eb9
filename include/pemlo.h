/*
 * pemlo.h -- public C interface of libpemlo64.
 *
 * The one header a host program includes. Valid C99 and C++. Every exported
 * function returns an error code (PMERR_OK on success); the two constructors
 * return the new record and write the code through an out-parameter.
 */
#ifndef PEMLO_H
#define PEMLO_H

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
/* Error messages                                                            */
/* ------------------------------------------------------------------------ */

/* Writes the message text of nErrorCode into pachMessage, which must hold
 * PM_MAX_ERRMSG_LENGTH characters. pEnv may be NULL: the texts then come from
 * "pmerr.txt" in the current folder, or from the built-in defaults.
 * Codes below 0 or above 2750 give "Unknown error." and PMERR_INVALID_ERRORCODE. */
PM_API int PMgetErrorMessage(pPMenv pEnv, int nErrorCode, char *pachMessage);


/* ------------------------------------------------------------------------ */
/* Time                                                                      */
/* ------------------------------------------------------------------------ */

/* Processor time of the calling process in seconds. */
PM_API double PMgetTic(void);

/* ------------------------------------------------------------------------ */
/* Platform                                                                  */
/* ------------------------------------------------------------------------ */

/* Writes the build's platform code letter into *pchCode and its platform
 * text into pachText (either may be NULL). */
PM_API int PMgetLibArch(char *pachText, char *pchCode);

#ifdef __cplusplus
}
#endif

#endif /* PEMLO_H */
