// Row, right-hand-side, cut and coefficient modifications of a node and the
// equality switch of the slack-probed rows. Coefficients are read from the
// node-LP model (current) and from the search's column copy (original).
#include "mip/tree/nodemod_rows.h"

#include <cstdlib>

#include "mip/cuts/cutpool.h"
#include "model/record/model.h"
#include "pemlo.h"

namespace pm {

namespace {

int refused(int r) { return r ? kTreeLpRefused : kTreeOk; }

int send_rhs(::bnb* s, int i, double v) { return refused(PMmodifyRHS(s->lp_model, 1, &i, &v)); }

// Activates cut row i (>= m) with rhs mod_new and the given sense.
int cut_with_sense(node* m, ::bnb* s, char sense) {
  const int rows = s->lpdata.nrows;
  if (m->mod_index < rows) return kTreeOk;
  int cut = m->mod_index - rows;
  const double rhs = m->mod_new;
  if (int r = PMmodifyCutsRHS(s->lp_model, 1, &cut, &rhs)) return refused(r);
  if (int r = PMmodifyCutsType(s->lp_model, 1, &cut, &sense)) return refused(r);
  return refused(PMsetCutsActive(s->lp_model, 1, &cut));
}

// Current coefficient (row i, column j) of the node-LP model; 0 when absent.
double model_coef(const ModelRecord* md, int i, int j) {
  for (int p = md->column_starts[j], e = p + md->column_lengths[j]; p < e; ++p)
    if (md->row_indices[p] == i) return md->values[p];
  return 0.0;
}

// Original coefficient (row i, column j) from the search's column copy; 0 when absent.
double original_coef(const lpdata& lp, int i, int j) {
  const lmat* a = lp.acol;
  if (!a) return 0.0;
  for (int p = a->adjlist[j]; p < a->adjlist[j + 1]; ++p) {
    const int r = a->subs[p] < 0 ? ~a->subs[p] : a->subs[p];
    if (r == i) return a->vals[p];
  }
  return 0.0;
}

int send_coef(::bnb* s, int i, int j, double v) {
  return refused(PMmodifyAj(s->lp_model, j, 1, &i, &v));
}

// Raise (up) or lower a coefficient.
int coef_apply(node* m, ::bnb* s, int update, bool up) {
  const int w = m->heap_pos;
  const int i = w < 0 ? ~w : w;
  int* status = s->lpdata.row_status;
  if (w < 0) status[i] |= kRowCoefChanged;
  if (i >= s->lpdata.nrows) return kTreeOk;
  const int j = m->mod_index;
  const double c = model_coef(s->lp_model, i, j);
  const double v = mod_word_float(m->mod_new);
  const bool loosens = up ? v < c : v > c;
  if (update) {
    m->mod_old = mod_float_word(static_cast<float>(c));
    if (loosens) {
      m->mod_new = m->mod_old;
      return kTreeOk;
    }
  } else if (up ? v <= c : v >= c) {
    return kTreeOk;
  }
  if (v == c) return kTreeOk;
  if (w >= 0 && !(status[i] & kRowCoefChanged)) m->heap_pos = ~i;
  status[i] |= kRowCoefChanged;
  return send_coef(s, i, j, v);
}

int coef_undo(node* m, ::bnb* s, int update, bool up) {
  const int w = m->heap_pos;
  const bool forced = w < 0;
  const int i = forced ? ~w : w;
  if (forced) s->lpdata.row_status[i] &= ~kRowCoefChanged;
  if (i >= s->lpdata.nrows) return kTreeOk;
  const int j = m->mod_index;
  const double o = mod_word_float(m->mod_old);
  const double e = original_coef(s->lpdata, i, j);
  double value = o;
  if (forced || (up ? o <= e : o >= e)) {
    value = e;
    if (update) {
      m->mod_old = mod_float_word(static_cast<float>(e));
      const double nv = mod_word_float(m->mod_new);
      if (up ? e >= nv : e <= nv) {
        m->mod_new = m->mod_old;
        m->heap_pos = i;
      }
    }
    s->lpdata.row_status[i] &= ~kRowCoefChanged;
  }
  return send_coef(s, i, j, value);
}

}  // namespace

int rhs_apply(node* m, ::bnb* s) {
  const int i = m->mod_index;
  if (i >= s->lpdata.nrows) return kTreeOk;
  const double v = m->mod_new;
  const double r = s->rhs_root[i];
  const int sign = s->lpdata.row_sign[i];
  if ((sign < 0 && v > r) || (sign > 0 && v < r)) return send_rhs(s, i, v);
  return kTreeOk;
}

int rhs_undo(node* m, ::bnb* s) {
  const int i = m->mod_index;
  if (i >= s->lpdata.nrows) return kTreeOk;
  const int sign = s->lpdata.row_sign[i];
  if (std::abs(sign) != 1) return kTreeOk;
  const double root = s->rhs_root[i];
  if (m->heap_pos == -1) {
    double x = m->mod_old;
    if (sign < 0 && x < root) x = root;
    if (sign > 0 && x > root) x = root;
    return send_rhs(s, i, x);
  }
  if (s->lp_model->rhs[i] != root) return send_rhs(s, i, root);
  return kTreeOk;
}

int contype_apply_le(node* m, ::bnb* s) { return cut_with_sense(m, s, 'L'); }
int contype_apply_ge(node* m, ::bnb* s) { return cut_with_sense(m, s, 'G'); }
int contype_apply_eq(node* m, ::bnb* s) { return cut_with_sense(m, s, 'E'); }

int contype_undo_gcons(node* m, ::bnb* s) {
  const int rows = s->lpdata.nrows;
  if (m->mod_index < rows) return kTreeOk;
  const int cut = m->mod_index - rows;
  return refused(PMunsetCutsActive(s->lp_model, 1, &cut));
}

int coe_apply_ge(node* m, ::bnb* s, int update) { return coef_apply(m, s, update, true); }
int coe_apply_le(node* m, ::bnb* s, int update) { return coef_apply(m, s, update, false); }
int coe_undo_ge(node* m, ::bnb* s, int update) { return coef_undo(m, s, update, true); }
int coe_undo_le(node* m, ::bnb* s, int update) { return coef_undo(m, s, update, false); }

void bnb_setup_sc_constrains(::bnb* s) {
  const lpdata& lp = s->lpdata;
  const char eq = 'E';
  for (int i = 0; i < lp.nrows; ++i)
    if ((lp.row_status[i] & kRowProbedEquality) && std::abs(lp.row_sign[i]) == 1)
      PMmodifyConstraintType(s->lp_model, 1, &i, &eq);
}

int bnb_restore_sc_constrains(::bnb* s) {
  const lpdata& lp = s->lpdata;
  int changed = 0;
  for (int i = 0; i < lp.nrows; ++i)
    if ((lp.row_status[i] & kRowProbedEquality) && std::abs(lp.row_sign[i]) == 1) {
      const char type = lp.row_sign[i] <= 0 ? 'G' : 'L';
      if (PMmodifyConstraintType(s->lp_model, 1, &i, &type) == 0) changed = 1;
    }
  return changed;
}

}  // namespace pm
