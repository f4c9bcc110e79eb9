// Model statistics and print levels.
//
// Every model holds one ModelStatsRecord, created zeroed with the model and
// freed with it. The refresh routines fill it from the model's data (or
// from information items); PMgetInfo reads it and refreshes the whole record
// first while its up-to-date flag is clear. A call that changes model data
// marks the record stale through stats_mark_changed(), so that the next read
// recomputes it.
#pragma once

#include "model/record/model.h"

struct ModelStatsRecord {
  int lower_bounded_cols;     // lower bound > -1e30, upper bound >= 1e30
  int upper_bounded_cols;     // upper bound < 1e30, lower bound <= -1e30
  int boxed_cols;             // both bounds finite and different
  int fixed_cols;             // lower bound equal to upper bound
  int free_cols;              // both bounds infinite
  int free_costed_short_cols; // free linear, at most one nonzero, costed ("sb")
  int l_rows;
  int e_rows;
  int n_rows;
  int range_rows;             // set by the range loader
  int g_rows;
  int nonzeros;               // information item 11012
  int densest_row;            // largest row nonzero count
  int densest_col;            // largest column length
  double mean_row_count;      // geometric mean of the row nonzero counts
  double mean_col_length;     // geometric mean of the column lengths
  int binary_vars;
  int general_int_vars;
  int continuous_vars;
  int rows_with_binaries;
  int rows_with_integers;
  int rows_with_continuous;
  int sets;
  int card_members;           // members of type-4 sets
  int sos1_members;
  int sos2_members;
  int sos3_members;
  int semicont_vars;
  int qc_nonzeros;            // item 11016
  int qc_vars;                // item 11009
  int qc_constraints;         // item 11005
  int cone_nonzeros;          // item 11034
  int posd_vars;              // item 11061
  int alldiff_constraints;    // item 11066
  int nlp_constraints;        // item 11025
  int nlp_vars;               // item 11026
  int nlp_nonzeros;           // item 11017
  int nlp_obj_nonzeros;       // item 11018
  int nlp_operators;          // item 11079
  double matrix_range[2];     // largest, smallest nonzero matrix magnitude
  double rhs_range[2];
  double cost_range[2];
  double upper_range[2];
  double lower_range[2];
  double first_ranges[10];    // the five ranges above as first computed
  int bad_scale;              // bits: 1 matrix, 2 rhs, 4 lower, 8 upper, 16 cost
  int bad_scale_copy;
  int complete;               // 1: all statistics of a top-level model current
  int singleton_cols;         // linear, exactly one nonzero, costed
  int free_doubleton_cols;    // free linear, exactly two nonzeros
  int singleton_rows;
  int eq_doubleton_rows;      // 'E' rows with exactly two nonzeros
  int* row_order;             // 2m ints: rows by ascending count, then ranks
  int* col_order;             // 2n ints likewise
  int* row_ranks;             // row_order + m
  int* col_ranks;             // col_order + n
};

namespace pm {

// Creates the zeroed record of a new model: 0 or 2001.
int stats_create(ModelRecord* model);
// Frees the record with its order arrays and stores NULL; NULL accepted.
void stats_destroy(ModelStatsRecord** stats);
// The entry for every call that changes model data: clears the up-to-date
// flag so that the next statistics read recomputes the record.
void stats_mark_changed(ModelRecord* model);

// Print levels.
int PMI_sav_printlevel(ModelRecord* model, int level);
int PMI_restore_printlevel(ModelRecord* model);
int PMI_max_printlevel(ModelRecord* model);
int PMI_get_base_printlevel(ModelRecord* model, int* level);
void PMI_getenv_base_printlevel(EnvRecord* env, int* level);
// 1 when none of the sub-solve marks of the model is set.
int PMI_is_top_level(const ModelRecord* model);

// Refresh routines: 0 or an error code (2009 without a record).
int PMI_LoadBaseStats(ModelRecord* model);
int PMI_LoadIntStats(ModelRecord* model);
int PMI_LoadSETStats(ModelRecord* model);
int PMI_LoadSEMIStats(ModelRecord* model);
int PMI_LoadQCPStats(ModelRecord* model);
int PMI_LoadPOSDStats(ModelRecord* model);
int PMI_LoadALLDIFFStats(ModelRecord* model);
int PMI_LoadNLPStats(ModelRecord* model);
int PMI_LoadStocStats(ModelRecord* model);
int PMI_LoadTimeStats(ModelRecord* model);
int PMI_LoadAllStats(ModelRecord* model);

// Reports.
int PMI_DisplayBaseSize(ModelRecord* model, int show);
int PMI_DisplayDataRange(ModelRecord* model, int show);
int PMI_LoadNnzData(ModelRecord* model, double* total, double* rows, double* cols);
int PMI_GetRankData(ModelRecord* model, const int* row_keys, const int* col_keys, double* total,
                    double* rows, double* cols, int k, int* top_rows, int* top_cols,
                    const char* context, int verbose);
// Writes the given column-wise LP (arrays in the order of PMloadLPData,
// objective sense of `model`) as a fixed-form MPS file named after the
// model ("<title up to its first '.'>_p.mps", or "noname.mps").
int PMI_WriteInternalModel(ModelRecord* model, int m, int n, double objconst, const double* c,
                           const double* b, const char* senses, int nnz, const int* starts,
                           const int* lengths, const double* values, const int* rows,
                           const double* lower, const double* upper);
// Coefficient ranges of the model's data (no work record): a, b largest and
// smallest nonzero cost magnitude, c, d largest and smallest matrix
// magnitude (zeros included).
int PMI_DisplayStats(ModelRecord* model, int unused, double* a, double* b, double* c, double* d);

}  // namespace pm
