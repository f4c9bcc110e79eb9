// The work record turned back into a model (glp2model) and the dump files
// written from it (fwrite_glp), and the LP text written straight from the
// row-wise copy (fwrite_glprow).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "io/c_locale.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "pemlo.h"
#include "simplex/diag/dump.h"
#include "simplex/diag/dump_file.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/record/splex_alloc.h"
#include "simplex/diag/splex_log.h"
#include "simplex/record/glp_flags.h"

namespace pm {
namespace {

constexpr std::size_t kNameBuffer = 255;

// Row type letter read off the logical column of row i; 0 when the row is
// not representable.
char row_type(const GLP* g, int i) {
  const int j = g->n + i;
  const double inf = g->inf;
  if (g->ub[j] == 0.0) return 'E';
  if (g->ub[j] == inf) {
    if (g->lb[j] == -inf) return 'N';
    const spcol& c = g->col[j];
    const double h = c.len > 0 ? c.val[0] : 1.0;
    return h >= 0.0 ? 'L' : 'G';
  }
  return 0;
}

// Column status of the built model from a work-record status.
int model_col_status(int s, double rdc) {
  if (s >= 0) return s;
  switch (s) {
    case -1: return -1;
    case -2: return -2;
    case -3:
    case -5: return -3;
    case -4: return rdc < 0.0 ? -2 : -1;
    default: return -1;
  }
}

int fill_model(GLP* g, ModelRecord* model) {
  const int m = g->m;
  const int n = g->n;
  long long nnz = 0;
  for (int j = 0; j < n; ++j) nnz += g->col[j].len;
  if (nnz > 0x7fffffff) return PMERR_OUT_OF_MEMORY;
  std::vector<int> beg(static_cast<std::size_t>(n) + 1);
  std::vector<int> ind(static_cast<std::size_t>(nnz) + 1);
  std::vector<double> val(static_cast<std::size_t>(nnz) + static_cast<std::size_t>(m) + 1);
  std::vector<char> types(static_cast<std::size_t>(m) + 1, '\0');
  int k = 0;
  for (int j = 0; j < n; ++j) {
    beg[static_cast<std::size_t>(j)] = k;
    const spcol& c = g->col[j];
    for (int t = 0; t < c.len; ++t, ++k) {
      ind[static_cast<std::size_t>(k)] = c.ind[t];
      val[static_cast<std::size_t>(k)] = c.val[t];
    }
  }
  beg[static_cast<std::size_t>(n)] = k;
  double* rhs = val.data() + nnz;
  for (int i = 0; i < m; ++i) {
    rhs[i] = g->rhs[i];
    const char t = row_type(g, i);
    if (!t) return PMERR_INTERNAL_ERROR;
    types[static_cast<std::size_t>(i)] = t;
  }
  // A maximization record without its objective row holds the costs and
  // the constant negated (minimization form): the model gets them in its
  // own sense.
  const double flip = (!g->objrowkeep && g->sense < 0) ? -1.0 : 1.0;
  std::vector<double> cost(static_cast<std::size_t>(n) + 1, 0.0);
  for (int j = 0; j < n; ++j) cost[static_cast<std::size_t>(j)] = flip * g->cost[j];
  int rc = PMloadLPData(model, m, n, g->sense, flip * g->objconst, cost.data(), rhs, types.data(),
                        static_cast<int>(nnz), beg.data(), nullptr, val.data(), ind.data(), g->lb,
                        g->ub);
  if (rc) return rc;
  if (!model->sol) {
    rc = PMallocateSolution(model);
    if (rc) return rc;
  }
  SolutionRecord* sol = model->sol;
  if (!sol || !sol->col_basis_status || !sol->row_basis_status) return PMERR_OUT_OF_MEMORY;
  sol->basis_status = 14;
  if (!g->cbas) return 0;
  for (int j = 0; j < n; ++j)
    sol->col_basis_status[j] = model_col_status(g->cbas[j], g->rdc ? g->rdc[j] : 0.0);
  for (int i = 0; i < m; ++i) {
    const int s = g->cbas[n + i];
    const char t = types[static_cast<std::size_t>(i)];
    int out = s;
    if (s == -1 || s == -4) {
      out = -1;
    } else if (s == -3) {
      if (t != 'N' && g->xstat > 5) return PMERR_INTERNAL_ERROR;
      out = -1;
    } else if (s == -2) {
      if (t != 'E' && g->xstat <= 5) return PMERR_INTERNAL_ERROR;
      out = -1;
    }
    sol->row_basis_status[i] = out;
  }
  return 0;
}

int write_mps(const char* path, void* model) {
  return PMwriteMPSFile(static_cast<ModelRecord*>(model), path, 0);
}
int write_text(const char* path, void* model) {
  return PMwritePEMLOFile(static_cast<ModelRecord*>(model), path);
}
struct BasisJob {
  ModelRecord* model;
  int format;
};
int write_basis(const char* path, void* job) {
  const BasisJob* b = static_cast<const BasisJob*>(job);
  return PMwriteBasis(b->model, path, b->format);
}

// Writes one basis file in the first format, else the second: true when one
// of them succeeded.
bool write_basis_either(ModelRecord* model, const char* path, int first, int second) {
  BasisJob job{model, first};
  if (dump_with_writer(path, write_basis, &job) == 0) return true;
  job.format = second;
  return dump_with_writer(path, write_basis, &job) == 0;
}

// The model's file name without folders and without its last extension.
bool stem_of_file_name(const ModelRecord* model, char* out, std::size_t size) {
  if (!model || model->model_file_name[0] == '\0') return false;
  // Folders are dropped: dumps always go to the current folder.
  const char* base = dump_base_name(model->model_file_name);
  const char* dot = std::strrchr(base, '.');
  const std::size_t len = dot ? static_cast<std::size_t>(dot - base) : std::strlen(base);
  if (len == 0 || len >= size) return false;
  std::memcpy(out, base, len);
  out[len] = '\0';
  return true;
}

}  // namespace

bool glp_dump_base_name(const GLP* g, const char* prefix, int counter, char* out,
                        std::size_t size) {
  const int s = (g->spxflags & kRecordScaled) ? 1 : 0;
  int k;
  if (counter < 0) {
    const long long c = -static_cast<long long>(counter);
    k = prefix ? std::snprintf(out, size, "%s%06lld_ow_stat%02d_sc%d", prefix, c, g->xstat, s)
               : std::snprintf(out, size, "glp%06lld_ow_stat%02d_sc%d", c, g->xstat, s);
  } else {
    char stem[kNameBuffer];
    if (prefix) {
      k = std::snprintf(out, size, "%s%06d_xx_i%g_stat%02d_sc%d", prefix, counter, g->iter,
                        g->xstat, s);
    } else if (stem_of_file_name(g->model, stem, sizeof stem)) {
      k = std::snprintf(out, size, "glp%06d_%s_i%g_stat%02d_sc%d", counter, stem, g->iter,
                        g->xstat, s);
    } else {
      k = std::snprintf(out, size, "glp%06d_xx_i%g_stat%02d_sc%d", counter, g->iter, g->xstat, s);
    }
  }
  return k >= 0 && static_cast<std::size_t>(k) < size;
}

ModelRecord* glp2model(GLP* glp, int* err) {
  int local = 0;
  int* code = err ? err : &local;
  ModelRecord* model = nullptr;
  if (glp && glp->model && glp->model->env) {
    int created = 0;
    model = PMcreateModel(glp->model->env, &created);
  }
  if (!model) {
    *code = PMERR_NULL_POINTER;
    return nullptr;
  }
  try {
    *code = fill_model(glp, model);
  } catch (const std::bad_alloc&) {
    *code = PMERR_OUT_OF_MEMORY;
  }
  return model;
}

void fwrite_glp(GLP* glp, const char* prefix, int counter, int contents) {
  if (!glp || !glp->model) return;
  ModelRecord* owner = glp->model;
  const int flag = glp->prtfg;
  char base[kNameBuffer];
  // A name that does not fit is not cut short: nothing is written.
  if (!glp_dump_base_name(glp, prefix, counter, base, sizeof base)) return;
  int rc = 0;
  ModelRecord* model = glp2model(glp, &rc);
  if (!model) return;
  if (rc == 0) {
    char path[kNameBuffer];
    auto named = [&](const char* ending) {
      const int k = std::snprintf(path, sizeof path, "%s%s", base, ending);
      return k >= 0 && static_cast<std::size_t>(k) < sizeof path;
    };
    if (named(".mps")) {
      dump_with_writer(path, write_mps, model);
      PMlogmod(owner, flag, "\n");
      PMlogmod(owner, flag, "\n** Exported the model as %s", path);
    }
    if ((contents & 0x1) && named(".rur")) {
      dump_with_writer(path, write_text, model);
      PMlogmod(owner, flag, "\n** Exported the model as %s", path);
    }
    if ((contents & 0x2) && named(".bas") && write_basis_either(model, path, -1, 1))
      PMlogmod(owner, flag, "\n** Exported the binary basis as %s", path);
    if ((contents & 0x4) && named("_bas.mps") && write_basis_either(model, path, -2, 2))
      PMlogmod(owner, flag, "\n** Exported the basic columns in MPS file %s", path);
    PMlogmod(owner, flag, "\n");
  }
  PMdeleteModel(&model);
}

int fwrite_glprow(GLP* glp, const char* prefix, int counter) {
  if (!glp) return PMERR_NULL_POINTER;
  if (!glp->rowmat) {
    if (glp->model) PMlogmod(glp->model, 1, "\nGLP row structure is not ready.");
    return PMERR_NULL_POINTER;
  }
  char base[kNameBuffer];
  char path[kNameBuffer];
  if (!glp_dump_base_name(glp, prefix, counter, base, sizeof base)) return PMERR_CANNOT_OPEN_FILE;
  const int k = std::snprintf(path, sizeof path, "%s_row.rur", base);
  if (k < 0 || static_cast<std::size_t>(k) >= sizeof path) return PMERR_CANNOT_OPEN_FILE;
  std::FILE* out = dump_fopen(path, "w");
  if (!out) return PMERR_CANNOT_OPEN_FILE;
  CLocaleScope c_locale;
  auto fail = [&](int code) {
    std::fclose(out);
    return code;
  };
  if (glp->sense != 1 && glp->sense != -1) return fail(PMERR_INVALID_OBJSENSE);
  const int n = glp->n;
  const int m = glp->m;
  const double inf = glp->inf;
  char name[32];
  char num[64];
  auto col_name = [&](int j) {
    std::snprintf(name, sizeof name, "C%07d", j);
    return name;
  };
  auto number = [&](double x) {
    std::snprintf(num, sizeof num, "%+.16f", x);
    return num;
  };
  std::fputs(glp->sense == 1 ? "MINIMIZE\n" : "MAXIMIZE\n", out);
  for (int j = 0; j < n; ++j)
    if (glp->cost[j] != 0.0) std::fprintf(out, "   %s %s\n", number(glp->cost[j]), col_name(j));
  if (glp->objconst != 0.0) std::fprintf(out, "   %s\n", number(glp->objconst));
  std::fputs("\nSUBJECT TO\n", out);
  constexpr double kEps = 2.220446049250313e-16;  // 2^-52
  for (int r = 0; r < m; ++r) {
    std::fprintf(out, "R%07d)", r);
    const spcol& row = glp->rowmat[r];
    for (int t = 0; t < row.len; ++t)
      std::fprintf(out, "   %s %s\n", number(row.val[t]), col_name(row.ind[t]));
    const int logical = n + r;
    const spcol& lc = glp->col[logical];
    const double h = lc.len > 0 ? lc.val[0] : 0.0;
    const double ub = glp->ub[logical];
    char sense;
    if (std::fabs(h - 1.0) < kEps && ub == inf) {
      sense = '<';
    } else if (std::fabs(h + 1.0) < kEps && ub == inf) {
      sense = '>';
    } else if (ub == 0.0) {
      sense = '=';
    } else {
      return fail(PMERR_INVALID_CONSTRAINT_TYPE);
    }
    if (glp->lb[logical] != 0.0) return fail(PMERR_INVALID_CONSTRAINT_TYPE);
    std::fprintf(out, "   %c %s \n", sense, number(glp->rhs[r]));
  }
  std::fputs("\nEND\n", out);
  for (int j = 0; j < n; ++j) {
    const double lb = glp->lb[j];
    const double ub = glp->ub[j];
    if (lb <= -inf && ub >= inf) {
      std::fprintf(out, "FREE %8s\n", col_name(j));
      continue;
    }
    if (lb <= -inf) {
      std::fprintf(out, "SLB   %8s %s\n", col_name(j), number(-1e30));
    } else if (lb != 0.0) {
      std::fprintf(out, "SLB   %8s %s\n", col_name(j), number(lb));
    }
    if (ub < 1e30) std::fprintf(out, "SUB   %s %s\n", col_name(j), number(ub));
  }
  if (!(glp->spxflags & kIntegersMarked)) pmi_mark_int(glp);
  if (glp->vflag) {
    for (int j = 0; j < n; ++j) {
      if (!(glp->vflag[j] & 0x60)) continue;
      const bool binary = glp->lb[j] == 0.0 && glp->ub[j] == 1.0;
      std::fprintf(out, binary ? "INT  %8s\n" : "GIN  %8s\n", col_name(j));
    }
  }
  return std::fclose(out) == 0 ? 0 : PMERR_CANNOT_OPEN_FILE;
}

}  // namespace pm
