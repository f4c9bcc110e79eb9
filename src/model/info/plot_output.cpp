// Text dumps of trial-point populations for a plotting program.
//
// One point per line, every field right-aligned in 15 characters; header
// lines start with '#' so the plotter skips them. Columns 1-3 hold f(x),
// p(x) and i(x), then the n variables, then the m row values. Debugging aids
// of the population-based NLP methods; nothing in the library calls them.
#include <cstdio>

#include "model/record/model.h"
#include "pemlo.h"

namespace {

const char* name_or_unknown(const char* name) { return (name && *name) ? name : "unknown"; }

void value_line(std::FILE* out, const double* values, int n, int m) {
  std::fprintf(out, "#%15s", "");
  for (int j = 0; j < n; ++j) std::fprintf(out, " %15g", values[j]);
  for (int i = 0; i < m; ++i) std::fprintf(out, " %15s", "");
  std::fputc('\n', out);
}

// Row activities A·x of a linear model whose dimensions match; models with
// nonlinear rows keep the caller's values.
void linear_rows(const ModelRecord* model, const double* x, int n, double* rows, int m) {
  if (!model || model->n_vars != n || model->n_cons != m || model->nlp_nonzeros > 0 ||
      model->instructions || !model->column_starts)
    return;
  for (int i = 0; i < m; ++i) rows[i] = 0.0;
  for (int j = 0; j < n; ++j) {
    const int begin = model->column_starts[j];
    const int end = begin + (model->column_lengths ? model->column_lengths[j]
                                                   : model->column_starts[j + 1] - begin);
    for (int k = begin; k < end; ++k) rows[model->row_indices[k]] += model->values[k] * x[j];
  }
}

}  // namespace

PM_API int PMprintGplotXSHead(pPMmodel pModel, int n, int m, const double* padFirst,
                              const double* padSecond, int nPopulation, FILE* pStream,
                              int nEvaluated, int nSize) {
  std::FILE* out = pStream ? pStream : stdout;
  if (n < 0) n = 0;
  if (m < 0) m = 0;
  std::fputs("#\n", out);
  std::fprintf(out, "# Model:'%s', objname:'%s', isEval'd:%d, Size:%d\n",
               name_or_unknown(pModel ? pModel->title : nullptr),
               name_or_unknown(pModel ? pModel->objective_name : nullptr), nEvaluated, nSize);
  std::fprintf(out, "# Population #%d sorted w.r.t p(x) values\n", nPopulation);
  std::fputs("#\n", out);
  std::fputs("# Gnuplot ready! (e.g. splot 'Tset0-0.txt' using 4:5:1 #plots x1-x2-f(x)\n", out);
  std::fprintf(out, "#%15d", 1);
  for (int c = 2; c <= n + m + 3; ++c) std::fprintf(out, " %15d", c);
  std::fputc('\n', out);
  if (padFirst) value_line(out, padFirst, n, m);
  if (padSecond) value_line(out, padSecond, n, m);
  std::fprintf(out, "#%15s", "");
  for (int j = 0; j < n; ++j) std::fprintf(out, " %15s", "xxxxxxxxxxxxx");
  for (int i = 0; i < m; ++i) std::fprintf(out, " %15s", "GGGGGGGGGGGGG");
  std::fputc('\n', out);
  std::fprintf(out, "#%15s %15s %15s", "f(x)", "p(x)", "i(x)");
  for (int j = 0; j < n; ++j) std::fprintf(out, " %15d", j);
  for (int i = 0; i < m; ++i) std::fprintf(out, " %15d", i);
  std::fputc('\n', out);
  return std::fflush(out);
}

PM_API int PMprintGplotXS(pPMmodel pModel, const double* padX, int n, double* padRows, int m,
                          FILE* pStream, int bComputeRows, double dFx, double dPx, double dIx) {
  std::FILE* out = pStream ? pStream : stdout;
  std::fprintf(out, "\n %15.6e %15.6e %15.6e", dFx, dPx, dIx);
  for (int j = 0; padX && j < n; ++j) std::fprintf(out, " %15.6e", padX[j]);
  if (bComputeRows && padX && padRows) linear_rows(pModel, padX, n, padRows, m);
  for (int i = 0; padRows && i < m; ++i) std::fprintf(out, " %15.6e", padRows[i]);
  return std::fflush(out);
}
