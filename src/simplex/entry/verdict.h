// Final verdicts of a simplex solve checked on the model as loaded: the
// basis is refactorized fresh, its point and multipliers are recomputed in
// the model's units with no shift or perturbation, and an optimal, an
// infeasible or an unbounded verdict stands only when the model's own data
// confirm it. A verdict that does not stand is taken up again (unscaled
// primal from the same basis, then tighter tolerances); one that still
// fails ends as numerical trouble, never as a wrong verdict.
#pragma once

#include <vector>

#include "simplex/record/glp.h"

struct ModelRecord;

namespace pm {

// What one check measured.
struct VerdictCheck {
  int checked = 0;      // 1 when the model's data could be used (else nothing was measured)
  int holds = 0;        // 1 when the verdict stands
  double pinf = 0.0;    // largest primal violation, relative to 1 + |bound|
  double dinf = 0.0;    // largest dual violation, relative to 1 + |cost|
  double margin = 0.0;  // infeasible: certificate gap over its allowance; unbounded: -c.d per unit
  int raycol = -1;      // unbounded: entering variable of the ray (n + i: slack of row i)
  int raydir = 0;       // unbounded: its direction in the model's terms
};

// Checks the work record's verdict (`xstat` optimal, infeasible or
// unbounded) on fresh factors and the model's data; refactorizes when the
// factors carry updates. 0, or 2001 when the refactorization ran out of
// memory.
int pmi_spx_check_verdict(GLP* glp, ModelRecord* model, VerdictCheck* out);

// Brings the record's verdict to one that the check confirms, re-solving
// as needed; 0 (verdict confirmed, or no verdict to check), 2019 when no
// confirmed verdict could be reached (model status 14, or 12 on a warm
// start), or the error of a failed re-solve.
int pmi_spx_settle_verdict(GLP* glp, ModelRecord* model);

// Direction of unboundedness in the model's terms for entering variable
// `var` (n + i: slack of row i, slack = b - a x) moving by `dir`: column
// components in `cols` (n), slack components in `rows` (m). False when the
// basis cannot be used.
bool pmi_spx_ray_direction(GLP* glp, ModelRecord* model, int var, int dir,
                           std::vector<double>& cols, std::vector<double>& rows);

}  // namespace pm
