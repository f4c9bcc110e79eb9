// The parameter catalogue and the blocks of the core runtime: the solver
// block, the common block and the barrier defaults of the LP block.
#include "core/param/param_catalogue.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <mutex>

#include "core/block_alloc.h"
#include "core/param/param_blocks.h"
#include "simplex/record/splex_pam.h"

namespace pm {
namespace {

constexpr int kType_I = PM_INT_PARAMETER_TYPE;
constexpr int kType_D = PM_DOUBLE_PARAMETER_TYPE;
constexpr unsigned int kClass_E = PM_PARCLASS_ENV;
constexpr unsigned int kClass_EM = PM_PARCLASS_ENV | PMI_PARCLASS_MODEL;
constexpr unsigned int kClass_EMb = kClass_EM | PMI_PARCLASS_BITMASK;
constexpr unsigned int kClass_EMm = kClass_EM | PMI_PARCLASS_MULSTEP;
constexpr unsigned int kClass_Eb = PM_PARCLASS_ENV | PMI_PARCLASS_BITMASK;
constexpr unsigned int kClass_M = PMI_PARCLASS_MODEL;
constexpr unsigned int kClass_none = 0;

}  // namespace

#define PM_PARAM(id, name, type, dfl, lo, hi, cls, step, val, desc)                   \
  {0u, id, #name, desc, desc, kType_##type, kClass_##cls, lo, hi, dfl, val, step, nullptr, \
   PAM_LOCAL_NATIVE},
PamItem parlist[] = {
#include "core/param/param_catalogue.inc"
    {0u, 0, nullptr, nullptr, nullptr, 0, 0u, 0.0, 0.0, 0.0, 0.0, 0.0, nullptr, PAM_LOCAL_NATIVE},
};
#undef PM_PARAM

static_assert(sizeof parlist / sizeof parlist[0] == kParlistRows + 1,
              "the catalogue holds 462 parameters and a terminator");

int parlist_cmp(const PamItem* a, const PamItem* b) {
  if (a->xxx_id < b->xxx_id) return -1;
  return a->xxx_id > b->xxx_id ? 1 : 0;
}

void parlist_prepare() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::sort(parlist, parlist + kParlistRows,
              [](const PamItem& a, const PamItem& b) { return parlist_cmp(&a, &b) < 0; });
    parlist[0].xxx_pos = PM_PARCLASS_ENV;
  });
}

int parlist_count() {
  int n = 0;
  while (parlist[n].xxx_id != 0) ++n;
  return n;
}

int parlist_name_length() {
  int total = 0;
  for (int i = 0; parlist[i].xxx_id != 0; ++i)
    total += std::max(12, static_cast<int>(std::strlen(parlist[i].xxx_szid)));
  return total;
}

int PMloadSolverPam(void* /*unused*/, SolverPam** block) {
  if (!block) return PMERR_NULL_POINTER;
  *block = nullptr;
  SolverPam* p = nullptr;
  if (block_calloc(&p) != 0) return PMERR_OUT_OF_MEMORY;
  p->timlmt = -1.0;
  p->tuner_print_level = 1;
  p->dualsol = 1;
  *block = p;
  return 0;
}

int PMinitCommonPam(CommonPam** block) {
  if (!block) return PMERR_NULL_POINTER;
  *block = nullptr;
  CommonPam* p = nullptr;
  if (block_calloc(&p) != 0) return PMERR_OUT_OF_MEMORY;
  p->samp_ncm_method = 5;
  p->samp_ncm_dstorage = -1;
  p->samp_ncm_cutobj = -1e30;
  p->samp_cdsinc = 1e-6;
  p->samp_scale = 0;
  p->samp_ncm_iterlim = 100;
  p->samp_ncm_opttol = 1e-7;
  p->samp_cdsmax = 0.01;
  p->samp_num_threads = 0;
  p->samp_rg_buffer_size = 0;
  p->default_seed = 1031;
  *block = p;
  return 0;
}

void PMfreeSolverPam(SolverPam** block) { block_free(block); }
void PMfreeCommonPam(CommonPam** block) { block_free(block); }

// Copies the outside barrier solver's defaults into the LP block when that
// solver is loaded and can create a task; nonzero on success. No outside
// barrier solver is bound in this build, so the library's defaults apply.
static int PMI_mosek_defpar(EnvRecord* /*env*/, SplexPam* /*splex*/) { return 0; }

int PMloadIPMPam(EnvRecord* env, SplexPam* splex) {
  if (!splex) return 0;
  if (!PMI_mosek_defpar(env, splex)) {
    splex->ipm_tol_infeas = 1e-10;
    splex->ipm_co_tol_infeas = 1e-10;
    splex->ipm_tol_path = 1e-8;
    splex->ipm_co_tol_pfeas = 1e-8;
    splex->ipm_tol_pfeas = 1e-8;
    splex->ipm_tol_rel_step = 0.9999;
    splex->ipm_tol_psafe = 1.0;
    splex->ipm_tol_dfeas = 1e-8;
    splex->ipm_co_tol_dfeas = 1e-8;
    splex->ipm_tol_dsafe = 1.0;
    splex->ipm_tol_mu_red = 1e-16;
    splex->ipm_co_tol_mu_red = 1e-8;
    splex->ipm_basis_rel_tol_s = 1e-12;
    splex->ipm_basis_tol_s = 1e-7;
    splex->ipm_basis_tol_x = 1e-7;
    splex->ipm_bi_lu_tol_rel_piv = 0.01;
    splex->ipm_off_col_trh = 40;
  }
  splex->ipm_max_iterations = 1000;
  splex->ipm_check_convexity = 1;
  return 0;
}

}  // namespace pm
