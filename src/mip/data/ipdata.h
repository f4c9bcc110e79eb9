// Integer data of a MIP as the search sees it (`ipdata`) and the record of
// one branch-and-bound search (`bnb`).
//
// `ipdata` lists the integer columns (binaries first, then the general
// integers, each in column order), maps columns to those positions, and
// holds the integer bounds as 32-bit integers so that fixings and branchings
// are exact; with the extended option it also carries the per-integer
// arrays of the pseudo-cost bookkeeping. Its arrays come from the
// allocation helpers: the constructor (ipdata.cpp) builds them and
// ipdata_delete frees them. The integrality tests over it are in
// intcheck.h.
#pragma once

#include "mip/data/lpdata.h"
#include "mip/tree/heap.h"
#include "mip/tree/nodepool.h"

struct ModelRecord;

// Integer part of a MIP. L = nint + extra_ints.
struct ipdata {
  int nint = 0;               // integer columns, binaries included
  int nbin = 0;               // binary columns
  int extra_ints = 0;         // room for integer columns added later
  int iblock_size = 0;        // ints in the block headed by int_list (4L + 1, or 13L + 1 extended)
  int* int_list = nullptr;    // the integer columns by position (L); heads the owned block
  int map_cap = 0;            // valid entries of col2int: n + extra_ints + m + extra_rows
  int* col2int = nullptr;     // per column (and later column or row slot): position, -1 not integer
  int list_cap = 0;           // L
  int* int_lb = nullptr;      // lower bound by position; INT_MIN stands for -infinity
  int* int_ub = nullptr;      // upper bound by position; INT_MAX stands for +infinity
  // Per position a threshold c (may be absent): when c > 1, a value x below
  // c is measured by (c - x) / c in the violation lists.
  int* int_thresh = nullptr;
  void* aux_buf = nullptr;    // buffer attached by other subsystems, freed with the record
  int* int_work = nullptr;    // work array of the block (L)
  float* iobj_a = nullptr;    // extended: up pseudo-cost per position, starts at obj_sign * c_j
  float* iobj_b = nullptr;    // extended: down pseudo-cost per position, starts at obj_sign * c_j
  float* pc_hist_up = nullptr;  // extended: previous and latest up observation (2L; latest < 0: none)
  float* pc_hist_dn = nullptr;  // extended: the same downward (2L)
  float* pc_est = nullptr;    // attached by the search: upward rounding estimate (owns 2L floats)
  float* pc_est_dn = nullptr;  // the second half of pc_est: downward estimates
  int* pc_cnt_up = nullptr;   // extended: up pseudo-cost updates per position
  int* pc_cnt_dn = nullptr;   // extended: down pseudo-cost updates per position
  int* int_work2 = nullptr;   // extended: tail of the block (L + 1), the search's status bits
  int est_valid = 0;          // 1 once the search computed the rounding estimates
  int cont_obj_zero = 0;      // 1 when no continuous column has |c_j| above the tolerance
  int n_int_obj = 0;          // integer columns with |c_j| above the tolerance
  int two_values = 0;         // set by the MIP driver: integer costs take exactly two values
  double first_value = 0.0;   // the first of those two cost values
  double second_value = 0.0;  // the second of those two cost values
  double fixed_obj = 0.0;     // objective part that does not come from those two values
  int max_cut_len = 0;        // kept and raised by the cut code of the search
  // Reference to the column flag words of the search's LP data, one per
  // column (may be absent); see the bits below.
  int* col_flags = nullptr;
};

// The branch-and-bound record of one (sub-)MIP search. The node-LP model of
// the search points to it (ModelRecord::bnb).
struct bnb {
  double int_tol = 1e-6;      // absolute integrality tolerance (PM_DPARAM_MIP_INTTOL)
  double rel_int_tol = 8e-6;  // relative integrality tolerance (PM_DPARAM_MIP_RELINTTOL)
  ::ipdata ipdata;            // the search's integer data
  int status = 0;             // search status; kBnbHasIncumbent once an incumbent is known
  ModelRecord* lp_model = nullptr;  // the node-LP model (its MIP solution holds the incumbent)
  double* col_lb_glob = nullptr;    // global column lower bounds (may be absent)
  double* col_ub_glob = nullptr;    // global column upper bounds (may be absent)
  int ntrees = 0;             // independent trees of a split search, 0 for a single tree
  int cur_tree = 0;           // the tree being searched
  int* col_tree = nullptr;    // per column: its tree number + 1
  pm::lpdata lpdata{};        // the search's LP data with its row activity bounds
  int n_fixed_ints = 0;       // integer columns whose two integer bounds are equal
  int* lb_stack = nullptr;    // columns whose lower bound awaits the node LP (room for n)
  int* ub_stack = nullptr;    // columns whose upper bound awaits the node LP (room for n)
  int lb_stack_len = 0;       // entries in lb_stack
  int ub_stack_len = 0;       // entries in ub_stack
  int* lb_mark = nullptr;     // per integer position: 1 while its column is on lb_stack
  int* ub_mark = nullptr;     // per integer position: 1 while its column is on ub_stack
  double* dwork = nullptr;    // double work array of at least n entries
  double* cont_lb_cur = nullptr;  // current continuous lower bounds (may be absent)
  double* cont_ub_cur = nullptr;  // current continuous upper bounds (may be absent)
  double* rhs_root = nullptr;     // right-hand sides of the root problem
  NodePool node_pool{};       // the nodes of the search tree
  double rel_gap_tol = 1e-4;  // relative optimality tolerance (PM_DPARAM_MIP_RELOPTTOL)
  double cutoff_obj = 1e30;   // incumbent objective used as cutoff (minimization sense)
  double global_bound = -1e30;  // bound of the whole search (minimization sense)
  double* tree_cutoff = nullptr;  // per tree: its cutoff (split search)
  double* tree_bound = nullptr;   // per tree: its bound
  int* tree_status = nullptr;     // per tree: 3 or 4 once it has a solution
  double* tree_obj = nullptr;     // per tree: objective of its solution (times obj_sign)
  double tree_obj_offset = 0.0;   // objective offset added when the trees are combined
  double obj_step = 0.0;      // objective granularity (gcd of the costs); > 0 when known
  double round_step = 0.0;    // rounding step; used when a multiple of 0.001
  std::uint32_t lp_node = pm::kNoNode;       // node whose changes are in force in the node LP
  std::uint32_t prev_lp_node = pm::kNoNode;  // the LP node before the last attach
  int lp_state = 0;           // 3 after the LP node was removed
  int n_open = 0;             // open nodes
  ::heap main_heap{};         // open nodes of a single-tree search
  ::heap* tree_heaps = nullptr;  // per tree: its open nodes (split search)
  std::uint32_t local_list1[4] = {};  // open nodes kept outside the heap
  int local_count1 = 0;       // entries of local_list1
  std::uint32_t local_list2[4] = {};  // second short list of open nodes
  int local_count2 = 0;       // entries of local_list2
  int* iwork = nullptr;       // int work array (the node-LP path); owned by the search
  int iwork_cap = 0;          // entries of iwork
  double user_cutoff = 0.0;   // the user-given cutoff (user sense)
  int has_user_cutoff = 0;    // 1 when a user cutoff was given
  double pc_weight = 0.15;    // pseudo-cost averaging weight of later observations
};

namespace pm {

// Search status of a bnb record with a known incumbent.
inline constexpr int kBnbHasIncumbent = 3;

// Column flag words of the integer data.
inline constexpr int kColTightIntegrality = 0x800;  // fractional as soon as above the tight threshold
inline constexpr int kColNoThreshold = 0x2000;      // the threshold array does not apply

// Stored values of infinite integer bounds.
inline constexpr int kIntMinusInf = -2147483647 - 1;
inline constexpr int kIntPlusInf = 2147483647;
// Constructor: a double bound at or beyond these becomes infinite.
inline constexpr double kIpdataLbInfinite = -2147483647.0;
inline constexpr double kIpdataUbInfinite = 2147483646.0;

// Builds `ipd` beside `lp` from `model`: 0, 2001 out of memory, 2015 when
// types or bounds cannot be read (or a finite bound has no int32 value).
// *nonint_out = 1 when some integer bound is not integral within tol.
int ipdata_allocate(ModelRecord* model, const lpdata* lp, int extended, int extra_rows,
                    int extra_cols, ::ipdata* ipd, int force, int* nonint_out, double tol,
                    double rtol);
// Frees everything the record owns and zeroes it.
void ipdata_delete(::ipdata* ipd);
// Columns whose type letter is not 'C'; -1 when unreadable.
int ipdata_count_ints(ModelRecord* model);
// Makes col2int valid up to index k: 1, or 0 (old map kept) out of memory.
int ipdate_reallocate_var_num(::ipdata* ipd, int k);

}  // namespace pm
