// The simplex iteration log: start and exit messages of a run, the column
// headers and the lines of the standard log and of the eight diagnostic
// trace formats.
//
// The print flags `prtfg` of the work record choose the output: 0 gives the
// standard log (level 1 when the model's LP print level exceeds 1, nothing
// otherwise); bit 65536 the fixed-element trace in place of every line; else
// the first of the bits 1, 2|4, 8, 16, 32, 64, 128 picks the trace format,
// logged at level `prtfg`.
//
// Figures read from the work record under the log's column titles:
//   refactorizations "#Fct"      nfact          iterations "#Iter"      iter
//   degenerate steps "#Degit"    ndegen         no improvement "#ni"    nnoimp
//   worsening "#nw"              nworse         bad numerics "#nb"      badnum
//   true objective "TRUE-OBJ"    objuser        perturbed "PERT-OBJ"    pobjp
//   running objective            pobj           composite objective     pobjs (primal), pobj (dual)
//   primal objective (standard)  objval         primal shifts "#Shft"   npshift
//   primal inf. sum / largest    sumpinf / maxpinf
//   dual inf. sum / largest      sumdinf / maxdinf
//   primal inf. measure          suminf (primal), sumpinf (dual)
//   Gdinf count "#Gdinf"         ndinfu         swaps "Swaps"           nflips
//   integer violations           fraclist->nnz, shown while mipmode is set with integer columns
//   objective-row value "OBJROW" the objective variable's value (objective row retained)
//   last step, pivot element     mrat, pivcoe   perturbation "Per"      pert
//   perturbation size "|Pert|"   ptval          LU factor counts        LU items 21502, 21503
#pragma once

#include "simplex/record/glp.h"

namespace pm {

// Column headers of the dual and of the primal log.
void dprinfo2h(GLP* glp);
void pprinfo2h(GLP* glp);
// One line of the dual and of the primal log (with the header before it when
// the refactorization count leaves 30 modulo 31).
void dprinfo2(GLP* glp);
void pprinfo2(GLP* glp);
// The exit message of run number `run` (nothing while the print flags are 0).
void pmi_exit_msg(GLP* glp, int run);
// The start message of a run: tolerances, parameters and scaling figures.
void pmi_init_msg(GLP* glp);

// Size of the histogram record a work record keeps for pmi_glp_whist.
inline constexpr int kWhistRecordBytes = 7208;

// Histograms of a per-column vector (the model's n columns) and a per-row
// vector (its m rows), e.g. nonzero counts or pivot activity; with `print`
// nonzero they are logged at that level under their titles. Bin settings:
// 0 choose, k > 0 that many bins, -k bins about k wide; low == high bins
// over the data's own range. `record` (kWhistRecordBytes) is scratch.
// Always 0: a diagnostic that cannot be computed is left out.
int pmi_glp_whist(ModelRecord* model, void* record, const double* columns,
                  const char* column_title, int column_bins, const double* rows,
                  const char* row_title, int row_bins, double low, double high, int print,
                  int bins_per_line);

// The nonzero histograms of a new work record's columns and rows (titles
// "Col Nonzero Hist." and "Row Nonzero Hist."), logged at the model's
// largest print level; the counts borrow `dwork2`, which is left zeroed.
void pmi_spx_nonzero_hist(GLP* glp);

// Clear the first n entries; n <= 0 does nothing.
void pmi_memset_dzero(double* array, int n);
void pmi_memset_izero(int* array, int n);

// The fixed-element trace: one line about basis position 1755 and variable
// 7322 while the print flags are nonzero; nothing for a smaller record.
void dbg_simplex_iters(GLP* glp);

// Writes the work record to dump files (counter-based names). The dump
// module provides it.
void fwrite_glp(GLP* glp, const char* prefix, int counter, int contents);

}  // namespace pm
