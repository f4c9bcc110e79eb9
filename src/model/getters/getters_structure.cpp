// Getters of the quadratic terms and of the nonlinear structure of a model:
// they copy from the model's stores into caller buffers and change nothing
// but the quadratic block cursor.
#include "core/api_guard.h"
#include "model/record/model.h"

namespace pm {
namespace {

// The common guard of the data getters.
int guard(const ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  if (model->status == 13) return PMERR_INFO_NOT_AVAILABLE;
  if (model->callback_in_progress < 0) return PMERR_INFO_NOT_AVAILABLE;
  return 0;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMgetQCData(pPMmodel pModel, int* paiQCrows, int* paiQCcols1, int* paiQCcols2,
                                  double* padQCcoef) {
  if (int rc = pm::guard(pModel)) return rc;
  const int total = pModel->qc_term_count;
  if (total < 1) return 0;
  if (pModel->qc_row_count < 1 || !pModel->qc_term_counts) return PMERR_INTERNAL_ERROR;
  int out = 0;
  for (int b = 0; b < pModel->qc_row_count; ++b) {
    const int start = pModel->qc_starts[b];
    const int count = pModel->qc_term_counts[b];
    if (count < 0 || out + count > total) return PMERR_INTERNAL_ERROR;
    for (int p = start; p < start + count; ++p, ++out) {
      if (paiQCrows) paiQCrows[out] = pModel->qc_term_rows[p];
      if (paiQCcols1) paiQCcols1[out] = pModel->qc_term_first[p];
      if (paiQCcols2) paiQCcols2[out] = pModel->qc_term_second[p];
      if (padQCcoef) padQCcoef[out] = pModel->qc_term_coefs[p];
    }
  }
  return out == total ? 0 : PMERR_INTERNAL_ERROR;
}

extern "C" PM_API int PMgetQCDatai(pPMmodel pModel, int iCon, int* pnQCnnz, int* paiQCcols1,
                                   int* paiQCcols2, double* padQCcoef) {
  if (int rc = pm::guard(pModel)) return rc;
  if (!pnQCnnz) return PMERR_NULL_POINTER;
  const int blocks = pModel->qc_row_count;
  if (pModel->qc_term_count < 1 || blocks < 1 || !pModel->qc_term_counts) {
    *pnQCnnz = 0;
    return 0;
  }
  const int* block_rows = pModel->qc_row_indices;
  int b = pModel->qc_eval_cursor;
  if (b < 0 || b >= blocks || block_rows[b] > iCon) b = 0;
  pModel->qc_eval_cursor = b;
  while (b < blocks && block_rows[b] < iCon) {
    ++b;
    if (b < blocks) pModel->qc_eval_cursor = b;
  }
  if (b < blocks && block_rows[b] == iCon) {
    const int count = pModel->qc_term_counts[b];
    *pnQCnnz = count;
    const int start = pModel->qc_starts[b];
    for (int k = 0; k < count; ++k) {
      if (paiQCcols1) paiQCcols1[k] = pModel->qc_term_first[start + k];
      if (paiQCcols2) paiQCcols2[k] = pModel->qc_term_second[start + k];
      if (padQCcoef) padQCcoef[k] = pModel->qc_term_coefs[start + k];
    }
    return 0;
  }
  // Past the last block or on a block of a higher row: the cursor rests on
  // the last block below the row.
  *pnQCnnz = 0;
  pModel->qc_eval_cursor = b > 0 ? b - 1 : 0;
  return 0;
}

extern "C" PM_API int PMgetNLPData(pPMmodel pModel, int* paiNLPcols, int* pacNLPcols,
                                   double* padNLPcoef, int* paiNLProws, int* pnNLPobj,
                                   int* paiNLPobj, double* padNLPobj, char* pachNLPConTypes) {
  if (int rc = pm::guard(pModel)) return rc;
  const int n = pModel->n_vars;
  const int m = pModel->n_cons;
  const bool have = pModel->nlp_nonzeros > 0 && pModel->nlp_col_starts && pModel->nlp_col_lengths &&
                    pModel->nlp_positions;
  int c = 0;
  for (int j = 0; j < n; ++j) {
    if (paiNLPcols) paiNLPcols[j] = c;
    const int count = have ? pModel->nlp_col_lengths[j] : 0;
    const int base = pModel->column_starts ? pModel->column_starts[j] : 0;
    for (int k = 0; k < count; ++k, ++c) {
      const int p = base + pModel->nlp_positions[pModel->nlp_col_starts[j] + k];
      if (paiNLProws) paiNLProws[c] = pModel->row_indices[p];
      if (padNLPcoef) padNLPcoef[c] = pModel->values[p];
    }
    if (pacNLPcols) pacNLPcols[j] = count;
  }
  if (paiNLPcols) paiNLPcols[n] = c;
  if (pachNLPConTypes) {
    for (int i = 0; i < m; ++i)
      pachNLPConTypes[i] = pModel->nlp_row_counts && pModel->nlp_row_counts[i] > 0 ? 1 : 0;
  }
  if (pModel->nlp_obj_count > 0 && pModel->nlp_obj_columns) {
    if (pnNLPobj) *pnNLPobj = pModel->nlp_obj_count;
    for (int k = 0; k < pModel->nlp_obj_count; ++k) {
      const int col = pModel->nlp_obj_columns[k];
      if (paiNLPobj) paiNLPobj[k] = col;
      if (paiNLPobj && padNLPobj) padNLPobj[k] = pModel->objective[col];
    }
  } else if (pnNLPobj) {
    *pnNLPobj = 0;
  }
  return 0;
}
