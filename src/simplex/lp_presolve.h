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

#include "simplex/lp_prep.h"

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
  std::vector<double> cost, rhs, lb, ub, lb0, ub0;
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
  bool is_inf_lo(double v) const { return v <= -prm.lpinf; }
  bool is_inf_up(double v) const { return v >= prm.lpinf; }
  int bound_type(int j) const;
  void set_bound_types();
  void delete_node(int k);
  int take_node();
  void fix_column(int j, double v, int code);
  void write_record_entry(int j, double v);
  void begin_record();
  void end_record();
  void tighten_lower(int j, double lo, std::vector<int>& queue, std::vector<char>& queued,
                     int& tail, int& count);
  void tighten_upper(int j, double hi, std::vector<int>& queue, std::vector<char>& queued,
                     int& tail, int& count);
  bool upper_implied(int j, bool count_one) const;
  bool lower_implied(int j, bool count_one) const;
  void relax_upper_counts(int j);
  void relax_lower_counts(int j);
  std::vector<int> order_by_count(const std::vector<int>& key, const std::vector<int>& cols) const;
  void substitute(int j, int i);
  int dbndtitan(std::vector<double>& ylo, std::vector<double>& yhi, const std::vector<int>& dcon);
};

}  // namespace pm
