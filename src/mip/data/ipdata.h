// Integer data of a MIP as the search sees it (`ipdata`) and the record of
// one branch-and-bound search (`bnb`).
//
// Only the fields read so far are here, in the order the full records keep
// them; the MIP data layer and the search driver add theirs in place. The
// arrays are not owned by these declarations: the code that builds a record
// allocates and frees them.
#pragma once

// Integer part of a MIP: which columns are integer and in which order the
// search visits them (their positions), with per-position and per-column
// data that the integrality tests read.
struct ipdata {
  int nint = 0;               // integer columns, binaries included
  int* int_list = nullptr;    // the integer columns by position (nint entries)
  // Per position a threshold c (may be absent): when c > 1, a value x below
  // c is measured by (c - x) / c in the violation lists.
  int* int_thresh = nullptr;
  // Reference to the column flag words of the search's LP data, one per
  // column (may be absent); see the bits below.
  int* col_flags = nullptr;
};

// The branch-and-bound record of one (sub-)MIP search. The node-LP model of
// the search points to it (ModelRecord::bnb).
struct bnb {
  double int_tol = 1e-6;      // absolute integrality tolerance (PM_DPARAM_MIP_INTTOL)
  double rel_int_tol = 8e-6;  // relative integrality tolerance (PM_DPARAM_MIP_RELINTTOL)
  ::ipdata ipdata;            // the search's integer data
};

namespace pm {

// Column flag words of the integer data.
inline constexpr int kColTightIntegrality = 0x800;  // fractional as soon as above the tight threshold
inline constexpr int kColNoThreshold = 0x2000;      // the threshold array does not apply

}  // namespace pm
