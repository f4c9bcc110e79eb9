// Working structures of the low-memory LP presolve: the matrix as linked
// nodes (one pool, a free list for fill-in), per-row activity figures, the
// removal records for the postsolve, and the reductions that work on them.
//
// Row and column status: an active row or column holds its current nonzero
// count (0 or more); a removed one holds its removal code:
//   column  -1 empty (fixed), -2 fixed, -3-i substituted out of row i
//   row     -1 empty, -2 redundant or free, -3 used for a substitution
#pragma once

#include <memory>
#include <vector>

#include "simplex/prep/lp_prep.h"

namespace pm {

struct PrepNode {
  double val;
  int row;
  int col;    // -1 once deleted
  int nextr;  // next node of the row, -1 at the end
  int nextc;  // next node of the column (or of the free list), -1 at the end
};

// Row types inside the presolve.
enum { kRowL = 1, kRowE = 0, kRowG = -1, kRowN = -2 };

// Column bound types.
enum { kBothFinite = 0, kUpperOnly = 1, kLowerOnly = 2, kFreeColumn = 3 };

// Returned by a reduction when the record arrays cannot grow.
struct PrepOutOfMemory {};

class PrepWork {
 public:
  PrepWork(const blp& in, const prepprm& prm);

  int run(blp* out, rinfo* info);

  // ---- reductions (public for the unit tests of single steps) ----
  void builda();
  int rcempty();
  void comprmax();
  int bndtitan();
  int ckbound();
  int rrempty();
  void raempty();
  int dprep();
  int subfree();
  void bkbounds(int mode);

  int m, n;
  long long nnz_in;
  prepprm prm;
  double objconst;
  // Working copies (`bkbounds` reads the input bounds from the input record).
  std::vector<double> cost, rhs, lb, ub;
  std::vector<int> rtype;
  // The pool: the input nonzeros, then the spare nodes. Spare nodes never
  // used yet are not linked (or even written): they are the range from
  // `unused` to `ncap`, taken after the free list of returned nodes.
  std::unique_ptr<PrepNode[]> node;
  int ncap = 0;
  int unused = 0;
  int freehead = -1;
  int nfree = 0;  // returned nodes plus never used spare nodes
  std::vector<int> rhead, chead, rcnt, ccnt;
  std::vector<double> maxr, minr;
  std::vector<int> ninfmax, ninfmin;
  std::vector<int> ctype;
  std::vector<int> recbeg, recidx;
  std::vector<double> recval;
  int nsubst = 0;
  int nchanged = 0;        // columns fixed, bounds and row types changed in a pass
  bool settled = false;    // the last `bndtitan` emptied its queue
  long long ndeleted = 0;  // nodes deleted and not yet unlinked by `raempty`

 private:
  const blp& in_;
  std::vector<int> where_;  // column -> node of the row being updated, else -1
  std::vector<int> touched_;  // columns marked in `where_` for the current row
  // Rows and columns whose lists hold deleted nodes not yet unlinked (each
  // listed once), so that `raempty` walks only those.
  std::vector<char> row_dirty_, col_dirty_;
  std::vector<int> dirty_rows_, dirty_cols_;
  // Work arrays of the queues, orderings and dual figures, shared by the row
  // and the column stages and kept from pass to pass; they grow on demand
  // and are not initialized (every user writes what it reads).
  template <class T>
  struct WorkArray {
    std::unique_ptr<T[]> p;
    size_t cap = 0;
    T* get(int len) {
      const size_t want = len > 0 ? static_cast<size_t>(len) : 1;
      if (want > cap) {
        p = std::make_unique_for_overwrite<T[]>(want);
        cap = want;
      }
      return p.get();
    }
  };
  WorkArray<int> iwork_, iwork2_;
  WorkArray<char> mark_;
  WorkArray<double> gmax_, gmin_, ylo_, yhi_;
  WorkArray<int> gninfmax_, gninfmin_, dcon_;
  // No row holds two entries of one column (checked by `builda`).
  bool single_entries_ = true;
  // Change stamps of the rows, to skip work that would only repeat itself.
  // `rstamp_` moves whenever an entry of the row, a bound of one of its
  // columns, its right-hand side, type or count changes; `sstamp_` likewise,
  // except for the bound changes that a row of type 'L' cannot see (those
  // that only move its maximum activity). `cstamp_` is the value of
  // `rstamp_` when `comprmax` last computed the row's figures (`fig_dirty_`:
  // its infinite counts were changed since); `tstamp_` the value of `sstamp_` when
  // `bndtitan` last went through the row without a result, with the figures
  // read then in `snap_*`.
  std::vector<unsigned> rstamp_, sstamp_, cstamp_, tstamp_;
  std::vector<char> fig_dirty_;
  // The infinite counts as `comprmax` last computed them: while `rstamp_`
  // stays, only the counts can have moved (implied bounds taken as relaxed),
  // and these are the counts a new computation would give.
  std::unique_ptr<int[]> comp_kmin_, comp_kmax_;
  // (The snapshots are read only after being written: not initialized.)
  std::unique_ptr<double[]> snap_min_, snap_max_;
  std::unique_ptr<int[]> snap_kmin_, snap_kmax_;
  void bump_row(int i) {
    ++rstamp_[static_cast<size_t>(i)];
    ++sstamp_[static_cast<size_t>(i)];
  }
  void touch_column_rows(int j);
  bool is_inf_lo(double v) const { return v <= -prm.lpinf; }
  bool is_inf_up(double v) const { return v >= prm.lpinf; }
  int bound_type(int j) const {
    const bool lo = !is_inf_lo(lb[static_cast<size_t>(j)]);
    const bool up = !is_inf_up(ub[static_cast<size_t>(j)]);
    return lo ? (up ? kBothFinite : kLowerOnly) : (up ? kUpperOnly : kFreeColumn);
  }
  void set_bound_types();
  void delete_node(int k);
  int take_node();
  void fix_column(int j, double v, int code);
  void write_record_entry(int j, double v);
  void begin_record();
  void end_record();
  template <bool kUpper>
  void tighten(int j, double v, int* queue, char* queued, int& tail, int& count);
  bool upper_implied(int j, bool lower_inf) const;
  bool lower_implied(int j, bool upper_inf) const;
  bool both_bounds_implied(int j) const;
  void shift_bound_counts(int j, bool upper, int delta);
  int order_by_count(const int* key, const int* cols, int ncols, int kmax, int* order);
  void substitute(int j, int i);
  int dbndtitan();
};

}  // namespace pm
