// The stochastic parameter block: defaults, accepted values, access by id.
#include "stoch/sp_pam.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/block_alloc.h"

namespace pm {
namespace {

// Accepted-value rules of the integer parameters.
enum class IntRule {
  kRange,         // lo <= v <= hi
  kMinusOneOrPos, // -1 or v > 0
  kMethod,        // -1, 0, 1, 2, 4
  kDeqopt,        // 0 or 10
  kTopopt,        // 0..4, 6, 7
};

struct IntParam {
  int id;
  int SPPam::*field;
  IntRule rule;
  int lo, hi;
};

constexpr int kMax = 2147483647;

const IntParam kIntParams[] = {
    {6600, &SPPam::stoc_nsample_spar, IntRule::kMinusOneOrPos, 0, 0},
    {6601, &SPPam::stoc_nsample_stage, IntRule::kMinusOneOrPos, 0, 0},
    {6602, &SPPam::stoc_rg_seed, IntRule::kRange, 1, kMax},
    {6603, &SPPam::stoc_method, IntRule::kMethod, 0, 0},
    {6604, &SPPam::stoc_reopt, IntRule::kRange, 0, 4},
    {6605, &SPPam::stoc_topopt, IntRule::kTopopt, 0, 0},
    {6606, &SPPam::stoc_iter_lim, IntRule::kRange, -1, kMax},
    {6607, &SPPam::stoc_print_level, IntRule::kRange, 0, kMax},
    {6608, &SPPam::stoc_deteq_type, IntRule::kRange, -1, 1},
    {6609, &SPPam::stoc_calc_evpi, IntRule::kRange, 0, kMax},
    {6611, &SPPam::stoc_samp_cont_only, IntRule::kRange, 0, 1},
    {6612, &SPPam::stoc_bucket_size, IntRule::kRange, -1, kMax},
    {6613, &SPPam::stoc_max_numscens, IntRule::kRange, -1, kMax},
    {6614, &SPPam::stoc_share_begstage, IntRule::kMinusOneOrPos, 0, 0},
    {6615, &SPPam::stoc_nodelp_prelevel, IntRule::kRange, 0, kMax},
    {6619, &SPPam::stoc_debug_mask, IntRule::kRange, 0, kMax},
    {6620, &SPPam::stoc_varcontrol_method, IntRule::kRange, -1, 3},
    {6621, &SPPam::stoc_correlation_type, IntRule::kRange, 0, 2},
    {6622, &SPPam::stoc_wsbas, IntRule::kRange, -1, 2},
    {6623, &SPPam::stoc_ald_outer_iter_lim, IntRule::kRange, 1, kMax},
    {6624, &SPPam::stoc_ald_inner_iter_lim, IntRule::kRange, 1, kMax},
    {6629, &SPPam::core_order_by_stage, IntRule::kRange, 0, 1},
    {6632, &SPPam::stoc_map_mpi2lp, IntRule::kRange, 0, 2},
    {6633, &SPPam::stoc_autoaggr, IntRule::kRange, 0, 1},
    {6634, &SPPam::stoc_benchmark_scen, IntRule::kRange, -5, -1},
    {6636, &SPPam::stoc_add_mpi, IntRule::kRange, 0, 1},
    {6637, &SPPam::stoc_elim_fxvar, IntRule::kRange, 0, 1},
    {6639, &SPPam::stoc_sbd_objcutflag, IntRule::kRange, 0, 1},
    {6640, &SPPam::stoc_sbd_numcandid, IntRule::kRange, -1, kMax},
    {6642, &SPPam::stoc_namedata_level, IntRule::kRange, 0, kMax},
    {6643, &SPPam::stoc_sbd_maxcuts, IntRule::kRange, -1, kMax},
    {6644, &SPPam::stoc_deqopt, IntRule::kDeqopt, 0, 0},
    {6645, &SPPam::stoc_ds_subform, IntRule::kRange, -1, kMax},
    {6648, &SPPam::stoc_num_threads, IntRule::kRange, 0, kMax},
    {6649, &SPPam::stoc_deteq_nblocks, IntRule::kRange, -1, kMax},
};

bool int_accepted(const IntParam& p, int v) {
  switch (p.rule) {
    case IntRule::kRange: return p.lo <= v && v <= p.hi;
    case IntRule::kMinusOneOrPos: return v == -1 || v > 0;
    case IntRule::kMethod: return v == -1 || v == 0 || v == 1 || v == 2 || v == 4;
    case IntRule::kDeqopt: return v == 0 || v == 10;
    case IntRule::kTopopt: return (0 <= v && v <= 4) || v == 6 || v == 7;
  }
  return false;
}

enum class DouRule {
  kOpenUnit,     // 0 < v < 1
  kNonNegative,  // v >= 0
  kTimeLimit,    // v >= 0 or v == -1
  kBigM,         // 1 <= v < 1e30
  kAbsBounded,   // |v| <= 1e30
};

struct DouParam {
  int id;
  double SPPam::*field;
  DouRule rule;
};

const DouParam kDouParams[] = {
    {6616, &SPPam::stoc_time_lim, DouRule::kTimeLimit},
    {6617, &SPPam::stoc_relopttol, DouRule::kOpenUnit},
    {6618, &SPPam::stoc_absopttol, DouRule::kNonNegative},
    {6625, &SPPam::stoc_ald_dual_feastol, DouRule::kNonNegative},
    {6626, &SPPam::stoc_ald_primal_feastol, DouRule::kNonNegative},
    {6627, &SPPam::stoc_ald_dual_steplen, DouRule::kNonNegative},
    {6628, &SPPam::stoc_ald_primal_steplen, DouRule::kNonNegative},
    {6635, &SPPam::stoc_infbnd, DouRule::kNonNegative},
    {6638, &SPPam::stoc_sbd_objcutval, DouRule::kAbsBounded},
    {6641, &SPPam::stoc_bigm, DouRule::kBigM},
    {6646, &SPPam::stoc_rel_psteptol, DouRule::kNonNegative},
    {6647, &SPPam::stoc_rel_dsteptol, DouRule::kNonNegative},
};

bool dou_accepted(DouRule rule, double v) {
  if (std::isnan(v)) return false;
  switch (rule) {
    case DouRule::kOpenUnit: return 0.0 < v && v < 1.0;
    case DouRule::kNonNegative: return v >= 0.0;
    case DouRule::kTimeLimit: return v >= 0.0 || v == -1.0;
    case DouRule::kBigM: return v >= 1.0 && v < 1e30;
    case DouRule::kAbsBounded: return std::fabs(v) <= 1e30;
  }
  return false;
}

const IntParam* find_int(int id) {
  for (const IntParam& p : kIntParams)
    if (p.id == id) return &p;
  return nullptr;
}

const DouParam* find_dou(int id) {
  for (const DouParam& p : kDouParams)
    if (p.id == id) return &p;
  return nullptr;
}

char* text_field(SPPam* block, int id) {
  if (id == 6630) return block->fmt_node_name;
  if (id == 6631) return block->fmt_scenario_name;
  return nullptr;
}

}  // namespace

int int_sp_par_ok(int id) { return find_int(id) != nullptr; }
int dou_sp_par_ok(int id) { return find_dou(id) != nullptr; }
int string_sp_par_ok(int id) { return id == 6630 || id == 6631; }

int PMinitSPPam(SPPam** block) {
  if (!block) return PMERR_NULL_POINTER;
  *block = nullptr;
  SPPam* p = nullptr;
  if (block_calloc(&p) != 0) return PMERR_OUT_OF_MEMORY;
  p->unnamed1 = 0;
  p->stoc_topopt = 0;
  p->stoc_reopt = 0;
  p->stoc_method = -1;
  p->stoc_deqopt = 0;
  p->stoc_deteq_type = -1;
  p->stoc_print_level = 2;
  p->stoc_iter_lim = -1;
  p->stoc_bucket_size = -1;
  p->stoc_max_numscens = 40000;
  p->unnamed13 = 400000;
  p->stoc_share_begstage = -1;
  p->stoc_nodelp_prelevel = 0;
  p->stoc_nsample_stage = -1;
  p->stoc_nsample_spar = -1;
  p->stoc_rg_seed = 1031;
  p->stoc_calc_evpi = 1;
  p->stoc_debug_mask = 0;
  p->stoc_samp_cont_only = 0;
  p->stoc_varcontrol_method = 1;
  p->stoc_correlation_type = 0;
  p->stoc_wsbas = -1;
  p->stoc_ald_inner_iter_lim = 1000;
  p->stoc_ald_outer_iter_lim = 200;
  p->core_order_by_stage = 1;
  p->stoc_namedata_level = 0;
  p->stoc_map_mpi2lp = 0;
  p->unnamed30 = 1;
  p->stoc_autoaggr = 1;
  p->stoc_benchmark_scen = -2;
  p->stoc_add_mpi = 0;
  p->stoc_elim_fxvar = 1;
  p->stoc_sbd_numcandid = -1;
  p->stoc_sbd_objcutflag = 1;
  p->stoc_sbd_maxcuts = -1;
  p->stoc_ds_subform = -1;
  p->stoc_num_threads = 0;
  p->stoc_deteq_nblocks = -1;
  p->unnamed41 = 4;
  p->integerSlaves = 0;
  p->stoc_relopttol = 1e-7;
  p->stoc_absopttol = 1e-7;
  p->stoc_time_lim = -1.0;
  p->feastol = 1e-7;
  p->stoc_rel_psteptol = 1e-8;
  p->stoc_rel_dsteptol = 1e-7;
  p->stoc_infbnd = 1e9;
  p->stoc_bigm = 1e8;
  p->stoc_ald_dual_steplen = 0.9;
  p->stoc_ald_primal_steplen = 0.5;
  p->stoc_ald_primal_feastol = 1e-4;
  p->stoc_ald_dual_feastol = 1e-4;
  p->stoc_sbd_objcutval = -1e30;
  std::snprintf(p->fmt_node_name, sizeof p->fmt_node_name, "%s", "_ND%06d");
  std::snprintf(p->fmt_scenario_name, sizeof p->fmt_scenario_name, "%s", "_SC%06d");
  *block = p;
  return 0;
}

int PMI_setStocParameter(SPPam* block, int id, const void* value) {
  if (!block || !value) return PMERR_NULL_POINTER;
  if (const IntParam* p = find_int(id)) {
    const int v = *static_cast<const int*>(value);
    if (!int_accepted(*p, v)) return PMERR_PARAMETER_OUT_OF_RANGE;
    block->*(p->field) = v;
    return 0;
  }
  if (const DouParam* p = find_dou(id)) {
    const double v = *static_cast<const double*>(value);
    if (!dou_accepted(p->rule, v)) return PMERR_PARAMETER_OUT_OF_RANGE;
    block->*(p->field) = v;
    return 0;
  }
  if (char* text = text_field(block, id)) {
    std::snprintf(text, PM_SP_NAME_FMT_SIZE, "%s", static_cast<const char*>(value));
    return 0;
  }
  return PMERR_PARAMETER_OUT_OF_RANGE;
}

int PMI_getStocParameter(const SPPam* block, int id, void* value) {
  if (!block || !value) return PMERR_INFO_NOT_AVAILABLE;
  if (const IntParam* p = find_int(id)) {
    *static_cast<int*>(value) = block->*(p->field);
    return 0;
  }
  if (const DouParam* p = find_dou(id)) {
    *static_cast<double*>(value) = block->*(p->field);
    return 0;
  }
  if (const char* text = text_field(const_cast<SPPam*>(block), id)) {
    std::memcpy(value, text, std::strlen(text) + 1);
    return 0;
  }
  return PMERR_INFO_NOT_AVAILABLE;
}

double sp_get_cputime() { return static_cast<double>(std::clock()) / 1e6; }

}  // namespace pm
