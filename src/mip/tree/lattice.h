// Objective-lattice arithmetic of a search: raising a node bound to the next
// objective value the model can attain (a step lattice above the constant,
// or whole combinations of two cost values), the optimality snap of the
// global bound, the expected degradation of a strong-branching candidate and
// the bound of the other trees of a split search. Pure functions.
#pragma once

#include "mip/data/ipdata.h"

namespace pm {

// What strong branching recorded about one candidate (owned by strong branching).
struct StrongCandidate {
  int solved1;     // the first child was solved
  double obj1;     // its LP objective (user sense)
  int solved2;     // the second child was solved
  double obj2;     // its LP objective (user sense)
  float w;         // weight of the second child in [0, 1]
};

// v raised to the next attainable objective value (or v).
double bnb_local_bound_obj(const ::bnb* s, double v);
// v raised to the next multiple of step s above the objective constant (or v).
double bnb_local_bound_obj_objstep(const ::bnb* s, double v, double step);
// v, or the lattice value just above it when v lies within the tolerance below it.
double bnb_global_bound_obj(const ::bnb* s, double v);
// Weighted expected objective degradation of branching on candidate k (user sense).
double cal_cutoff(const ::bnb* s, const StrongCandidate* cands, int k, double z);
// Bound of every tree but t plus the constant part; 0 without trees.
double bnb_cal_non_tree_objbound(const ::bnb* s, int t);

}  // namespace pm
