// `IISPam`: the settings of the IIS and IUS finders.
#pragma once

struct IISPam {
  int top_method;          // PM_IPARAM_IIS_TOPOPT
  int reopt_method;        // PM_IPARAM_IIS_REOPT
  int print_level;         // PM_IPARAM_IIS_PRINT_LEVEL
  int use_sfilter;         // PM_IPARAM_IIS_USE_SFILTER
  int use_efilter;         // PM_IPARAM_IIS_USE_EFILTER
  int infeas_norm;         // PM_IPARAM_IIS_INFEAS_NORM
  double iter_limit;       // PM_DPARAM_IIS_ITER_LIMIT / PM_IPARAM_IIS_ITER_LIMIT
  int time_limit;          // PM_IPARAM_IIS_TIME_LIMIT
  int analyze_level;       // PM_IPARAM_IIS_ANALYZE_LEVEL
  int ius_analyze_level;   // PM_IPARAM_IUS_ANALYZE_LEVEL
  int method;              // PM_IPARAM_IIS_METHOD
  int use_gop;             // PM_IPARAM_IIS_USE_GOP
  int busy;                // 1 while PMfindIIS or PMfindIUS runs on the model
  int getmode;             // PM_IPARAM_IIS_GETMODE
};

namespace pm {

// Allocates the IIS settings with their defaults.
// 0, or PMERR_OUT_OF_MEMORY with NULL stored.
int PMinitIISPam(IISPam** block);

}  // namespace pm
