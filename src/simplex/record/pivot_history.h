// Pivot history ring and the column reject / exclude marks of the simplex.
#pragma once

#include "simplex/record/glp.h"

// One recorded iteration, copied from the work record.
struct SimHistEntry {
  double it = 0.0;
  int pivj = 0;
  int pivi = 0;
  int pivbas = 0;
  int vleave = 0;
  int nrat = 0;
  int npinf = 0;
  int ndinf = 0;
  double mrat = 0.0;
  double pivcn = 0.0;
  double pivrdc = 0.0;
  double pobj = 0.0;
  double dobj = 0.0;
  double sumpinf = 0.0;
  double sumdinf = 0.0;
  double maxpinf = 0.0;
  double maxdinf = 0.0;
  double suminf = 0.0;
  int per = 0;
  int fiter = 0;
  double pivcoe = 0.0;
  double deg = 0.0;
  int nloop = 0;
  int nfracb = 0;
  double pobj2 = 0.0;
};

struct SimHist {
  int top = -1;
  int oldest = 0;
  int wraps = 0;
  int capacity = 0;
  SimHistEntry* entries = nullptr;
  int kind = 1;
};

// Column marks in vflag.
enum { VFLAG_REJECTED = 0x1, VFLAG_EXCLUDED = 0x4 };

namespace pm {

// A ring of `capacity` zeroed entries (top -1) of the given kind; NULL when
// memory runs out or capacity < 1.
SimHist* simhist_create(int capacity, int kind);
void simhist_free(SimHist** hist);
// Top index of a ring, -1 for NULL.
int simhist_top(const SimHist* hist);

void simhist_update(GLP* glp, SimHist* hist);
int simhist_chkcyc(GLP* glp, SimHist* hist, int start, int depth, int limit, int which);
int simhist_search_pivj(GLP* glp, int depth, int j);

int pmi_reject_col(GLP* glp, int j, const char* file, int line);
int pmi_exclude_col(GLP* glp, int j, const char* file, int line);
int pmi_unreject_allcol(GLP* glp);
int pmi_unexclude_allcol(GLP* glp);

}  // namespace pm
