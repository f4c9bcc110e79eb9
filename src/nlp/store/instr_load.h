// Loading an instruction-list model: the row and model checks, the loader
// behind PMloadInstruct, and the helpers it uses on the derived data.
#pragma once

#include <vector>

struct ModelRecord;
struct InstructionRecord;

namespace pm {

// Checks the row code[begin .. end - 1] (never changes the code): 0 or 2067.
// class: 0 linear, 1 nonlinear, 2 holds a stochastic parameter, 3 holds a
// list operator. Number operands (after relocation by `number_offset` where
// the row asks for it) must lie in [-8, number_count).
int CheckNonlinearRow(const int* code, int begin, int end, int variable_count,
                      std::vector<int>& degrees, int number_offset, int number_count,
                      int* row_class);

// Checks every row, objectives first; fills each row's nonlinearity and the
// list-operator flag of constraints in the store. With `code` NULL the
// store's own code is read. result: 0 all linear, 1 some row nonlinear, 2
// stochastic parameters or list-operator constraints only.
int CheckNonlinearModel(ModelRecord* model, const int* code, const int* obj_begin,
                        const int* obj_length, const int* con_begin, const int* con_length,
                        int number_offset, int* result);

// Sorts quadratic terms by row (row -1 first, input order kept within a
// row) and merges repeated unordered pairs into their first occurrence
// (coefficients added). count becomes the number of survivors.
int sort_qc_maxtrix(int* count, int* rows, int* first, int* second, double* coefficients);

// Builds the nonlinear Jacobian structure of the store from the nonzero
// marks.
int GenNLMod(InstructionRecord& store);

// The loader behind PMloadInstruct (arguments as PMloadInstruct).
int PMloadNLPCode(ModelRecord* model, int nCons, int nObjs, int nVars, int nNumbers,
                  const int* panObjSense, const char* pszConType, const char* pszVarType,
                  const int* panInstruct, int nInstruct, const int* paiVars,
                  const double* padNumVal, const double* padVarVal, const int* paiObjBeg,
                  const int* panObjLen, const int* paiConBeg, const int* panConLen,
                  const double* padLB, const double* padUB);

// The row parser of the expression engine: splits every row of the store
// into its linear, quadratic and nonlinear parts (derived arrays must be
// allocated). 0, 2001 or 2067.
int PMparseModel(ModelRecord* model);

// Keeps the store's variable section in step with the model's loaders.
void instr_note_alldiff(ModelRecord* model, int column, double lower, double upper);
void instr_note_start_point(ModelRecord* model, const double* values);

}  // namespace pm
