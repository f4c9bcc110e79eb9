// Pseudo-cost updates from child nodes and strong-branching trials, with the
// reference value (incumbent or user cutoff) that scales and caps them.
#include "mip/tree/pseudocost.h"

#include <algorithm>
#include <cmath>

#include "mip/tree/nodemod.h"

namespace pm {

namespace {

constexpr double kNoReference = 1e30;
constexpr float kPcCapNone = 1e20f;

struct Reference {
  double r;    // reference objective, kNoReference when none
  double gap;  // |global bound - r|
  float cap;   // largest pseudo-cost stored
};

Reference reference(const ::bnb* s) {
  Reference ref{kNoReference, 0.0, kPcCapNone};
  if (s->status == kBnbHasIncumbent)
    ref.r = s->cutoff_obj;
  else if (s->has_user_cutoff)
    ref.r = s->user_cutoff * s->lpdata.obj_sign;
  if (ref.r != kNoReference) {
    ref.gap = std::fabs(s->global_bound - ref.r);
    ref.cap = static_cast<float>(std::min(1000.0 * ref.gap, 1e20));
  }
  return ref;
}

// Shifts the history pair of position k and stores o as the latest.
void record(float* hist, int k, float o) {
  if (hist) {
    if (hist[2 * k + 1] >= 0) hist[2 * k] = hist[2 * k + 1];
    hist[2 * k + 1] = o;
  }
}

}  // namespace

void node_update_pseudocosts(std::uint32_t n, ::bnb* s, int result) {
  const node& nd = s->node_pool.nodes[n];
  const int kind = nd.mod_kind;
  if (kind != kModIntUpper && kind != kModIntLower) return;
  if (nd.parent == kNoNode) return;
  ::ipdata& ip = s->ipdata;
  const int j = nd.mod_index < 0 ? ~nd.mod_index : nd.mod_index;
  const int k = ip.col2int ? ip.col2int[j] : -1;
  if (k < 0) return;
  const node& par = s->node_pool.nodes[nd.parent];
  Reference ref = reference(s);
  const bool has_r = ref.r != kNoReference;
  const double d = has_r ? std::fabs(par.bound - ref.r) : 1e20;
  const int bit = kind == kModIntUpper ? kPcDownSeen : kPcUpSeen;
  int& flags = ip.int_work2[k];
  double w, o, p = 0.0, m = 1.0;
  bool observe = true;
  if (!(flags & bit)) {
    if (result == kNodeLpInfeasible && !has_r) return;
    if (result == kNodeLpInfeasible && nd.depth <= 10) ref.cap *= 2;
    flags |= bit;
    w = 1.0;
  } else {
    w = s->pc_weight;
    if (result == kNodeLpInfeasible) {
      o = 0.0;
      p = has_r ? ref.gap : 0.1 * std::fabs(nd.bound) + 1;
      const double range = static_cast<double>(ip.int_ub[k]) - ip.int_lb[k];
      m = range <= 20 ? 2.0 : 1.0;
      observe = false;
    }
  }
  if (observe) {
    const double delta = nd.bound - par.bound;
    const double f = std::max(static_cast<double>(nd.weight), 1e-5);
    if (has_r) {
      const double scale = std::fabs(ref.r) + 1;
      if (d > scale * 0.01)
        o = ref.cap * delta / (d * f);
      else if (d >= scale * 1e-6)
        o = delta / f;
      else
        o = 10 * delta / f;
    } else {
      o = delta / f;
    }
    if (o < -1e-8) o = 0.0;
  }
  float* pc = kind == kModIntUpper ? ip.iobj_b : ip.iobj_a;
  record(kind == kModIntUpper ? ip.pc_hist_dn : ip.pc_hist_up, k, static_cast<float>(o));
  pc[k] = std::min(static_cast<float>(((p + pc[k]) * (1 - w) + w * o) * m), ref.cap);
}

void node_update_pseudocosts2(::bnb* s, int k, int /*unused*/, int side, double z1, double z2,
                              double dist, double omega) {
  if (k < 0) return;
  ::ipdata& ip = s->ipdata;
  const Reference ref = reference(s);
  const int bit = side ? kPcDownSeen : kPcUpSeen;
  double w;
  if (!(ip.int_work2[k] & bit)) {
    ip.int_work2[k] |= bit;
    w = 1.0;
  } else {
    w = omega;
  }
  const float o = static_cast<float>(std::fabs(z2 - z1) / std::max(dist, 1e-5));
  if (o / (std::fabs(z1) + 1) < 1e-9) w = std::max(w, 0.999);
  float* pc = side ? ip.iobj_b : ip.iobj_a;
  record(side ? ip.pc_hist_dn : ip.pc_hist_up, k, o);
  pc[k] = std::min(static_cast<float>(w * o + pc[k] * (1 - w)), ref.cap);
  int* count = side ? ip.pc_cnt_dn : ip.pc_cnt_up;
  if (count) ++count[k];
}

}  // namespace pm
