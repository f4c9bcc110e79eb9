// CLU: LU engine 3. A column-oriented sparse LU of the basis (right-looking
// Markowitz elimination with threshold pivoting) and a product-form eta file
// for the basis updates between factorizations.
//
// Factors and etas live in one storage pool, the LU space: U rows from unit 0
// upward, L columns from the top downward; after a factorization the free
// middle takes the transposed factors and then the etas.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "simplex/record/glp.h"

namespace pm {

// Status codes of the factorization and the update.
enum {
  CLU_OK = 0,
  CLU_SINGULAR = 1,
  CLU_NO_MEMORY = 2,
  CLU_ERROR = 3,
  CLU_OUT_OF_SPACE = 4,
  CLU_NOT_FACTORED = 5
};

// The storage pool: one unit is the entry of the same number in both arrays.
struct LuSpace {
  std::unique_ptr<int[]> ints;
  std::unique_ptr<double[]> words;
  int capacity = 0;
  int bottom = 0;  // first free unit from below
  int top = 0;     // lowest unit in use from above
};

// One factor list: the pivot entry first.
struct CluList {
  int len = 0;
  int* ind = nullptr;
  double* val = nullptr;
};

// One eta: identity with column r replaced by (ind[t], val[t]); ind[0] = r.
struct CluEta {
  int r = 0;
  int len = 0;
  int* ind = nullptr;
  double* val = nullptr;
  int base = 0;  // first LU-space unit of the eta (its row-list nodes follow)
};

}  // namespace pm

// The engine object of a work record (the GLP field `clu`).
struct clu {
  pm::LuSpace lusp;
  std::vector<pm::CluList> lcol, lrow, ucol, urow;
  std::vector<pm::CluEta> eta;
  // Row-list nodes of the eta file are identified by their LU-space unit u:
  // ints[u] row, words[u] value, ints[u + len] next unit (-1 none), where len
  // is the length of the node's eta (etas are laid out upward in order, so
  // the eta of a node is found from the bases).
  std::vector<int> etadiag;  // per eta: unit of its diagonal node
  std::vector<int> etahead;  // per row: newest eta node in the row, -1 none
  std::vector<int> etanodelen;  // per eta: its length (node stride)
  std::vector<int> prow, pcol;
  int neta = 0;
  int etalen = 0;
  int maxeta = 0;
  int m = 0;
  int n = 0;
  std::vector<int> etacnt;
  std::vector<double> etaacc;
  std::vector<double> dwork;
  std::vector<int> mark;
  std::vector<int> list;
  std::vector<int> ring;  // circular queue of eta nodes for the sparse BTRAN
  int lnnz = 0;
  int unnz = 0;
  int pnnz = 0;
  double tol = 0.0;
  int ratrange = 4;
  int densf = 0;
  int ident = 0;
  int npcand = 10;
  int nfact = 0;
  int nfact_copy = 0;
  int nlufac = 0;
  int lu_stat = pm::CLU_NOT_FACTORED;
  double reported[3] = {1e-10, 1e-12, 0.01};
};

namespace pm {

// Factorization kernel. Returns 0, 1 (singular) or 4 (LU space too small).
int lufac(int m, int n, const spcol* columns, const int* head, CluList* urow, CluList* lcol,
          int* prow, int* pcol, double tol, LuSpace* lusp, int ratrange);

// Builds the transpose of `source` into `destination`: 0, 2 or 4.
int lutpos(int m, const CluList* source, CluList* destination, LuSpace* lusp);

// (Re)obtains both LU-space arrays with `capacity` units: false when memory is short.
bool clu_obtain_space(LuSpace* lusp, long long capacity);

// Object operations.
::clu* clu_create(const spcol* columns, int m, int n, int nnz, int palloc, int refac_freq,
                  int* status);
void clu_dealloc(::clu* object);
void clu_delete(::clu** object);
int clu_fact(::clu* object, const spcol* columns, const int* head);
int clu_tpos(::clu* object);
int clu_update(::clu* object, int sign, const sparsv* col, int r, int b, double x);
int clu_get_wfact(const ::clu* object, int refac_freq, int refac_min);
int clu_eta_size(const ::clu* object);
void clu_eta_roll(::clu* object, int k);
void clu_reset_lusp(::clu* object);
int clu_num_lnonz(const ::clu* object);
int clu_num_unonz(const ::clu* object);
int clu_num_pnonz(const ::clu* object);
int clu_get_npcand(const ::clu* object);
int clu_get_lu_stat(const ::clu* object);
int clu_get_rank(const ::clu* object);
double clu_get_rcond(const ::clu* object);
int clu_get_iinfo(const ::clu* object, int key, int* value);
int clu_get_dpar(const ::clu* object, int id, double* value);
int clu_set_ipar(::clu* object, int id, int value);
int clu_set_dpar(::clu* object, int id, double value);
int clu_print_fact(const ::clu* object, const char* path, const spcol* columns, const int* head);

// Solves: B x = a and y' B = c'. The input vector is used as work space.
void clu_do_ftran(::clu* object, sparsv* in, sparsv* out);
void clu_do_btran(::clu* object, sparsv* in, sparsv* out);

// Exchanges the contents of two work vectors (defined beside the dual
// simplex's column step, which uses it too).
void listchg(sparsv* a, sparsv* b);

}  // namespace pm
