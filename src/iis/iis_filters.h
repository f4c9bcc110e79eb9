// The IIS filters and the steps they share after their row search: the
// deletion and additive filters, the binary searches, the elastic filter and
// the fast scan; the bound, integrality, sufficiency and sensitivity steps.
#pragma once

#include "iis/iis_work.h"

namespace pm {

// Where a filter writes its results: fields of the model's IISInfoRecord.
struct IisLists {
  int* suf_rows = nullptr;    // sufficient rows
  int* iis_rows = nullptr;    // rows in the row list
  int* rows = nullptr;        // row list, sufficient first
  int* suf_bounds = nullptr;  // sufficient bounds
  int* iis_bounds = nullptr;  // entries of the bound lists
  int* bound_cols = nullptr;  // column of each bound
  int* bound_sides = nullptr; // -1 lower, +1 upper
  int* suf_ints = nullptr;    // sufficient integrality restrictions
  int* iis_ints = nullptr;    // entries of the integer list
  int* int_cols = nullptr;    // integer columns
  int* suf_sets = nullptr;    // sufficient sets
  int* iis_sets = nullptr;    // entries of the set list
  int* sets = nullptr;        // set list
};

// The lists of the model's IIS record.
IisLists iis_lists_of(ModelRecord* model);

// Deletion (additive 0) or additive (1) filter run; a code.
int iis_run_xdaf_1(ModelRecord* model, const IisLists& l, int additive);
// Depth-first binary search run; a code.
int iis_run_xdfbsf_0(ModelRecord* model, const IisLists& l);
// Generalized binary search run (method 3); a code.
int iis_run_xgbsf(ModelRecord* model, const IisLists& l);
// Elastic filter run; a code.
int iis_run_xelasf_0(ModelRecord* model, const IisLists& l);
// Fast scan over the normalized dual; a code.
int iis_run_xvl_d(ModelRecord* model, const IisLists& l);

// ---- steps after the row search ----

// Necessary column bounds (phase 2).
int iis_xdelef_find_nec_cols(ModelRecord* model, IISWorkRecord* w, const IisLists& l);
// Necessary integrality restrictions (phase 18).
int iis_xdelef_find_nec_ints(ModelRecord* model, IISWorkRecord* w, const IisLists& l);
// Sufficient rows (phase 4); 2010 without the sufficient count.
int iis_xdelef_find_suf_rows(ModelRecord* model, IISWorkRecord* w, const IisLists& l);
// Sufficient bounds (phase 8).
int iis_xdelef_find_suf_cols(ModelRecord* model, IISWorkRecord* w, const IisLists& l);
// Sufficient integrality restrictions (phase 24).
int iis_xdelef_find_suf_ints(ModelRecord* model, IISWorkRecord* w, const IisLists& l);
// Sensitivity filter for rows from scan position p (form 0 deletion, 1 additive).
int iis_xsf_rows(ModelRecord* model, IISWorkRecord* w, int p, int* removed, int form);

// ---- the shared run skeleton ----

// Kinds of run, for the skeleton's differences.
enum IisRunKind { kRunDeletion, kRunDepthFirst, kRunElastic, kRunBinary };

// Setup of a filter run up to the first solve and the priorities. *stop is
// set when the run ends there (undecided start: code 0, empty result).
int iis_run_setup(ModelRecord* model, IISWorkRecord* w, const IisLists& l, IisRunKind kind, bool* stop);
// Clean-up of a filter run: the model as before the run, the record freed.
int iis_run_cleanup(ModelRecord* model, IISWorkRecord* w);
// The level says to run the necessary-bound step.
bool iis_runs_bound_step(int level);

}  // namespace pm
