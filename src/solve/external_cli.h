// The log reader of the command-line route: the run state that the outside
// program's output lines feed.
#pragma once

#include <string>

namespace pm {

// What the outside program's log has told so far.
struct GrbRunState {
  int run_status = 12;       // model status of the run
  int primal_status = 12;
  int dual_status = 12;
  bool result_seen = false;  // a final result line has been read
  bool table = false;        // lines are rows of the progress table
  bool progress = false;     // the last line was a progress row
  double pobj = 0.0, dobj = 0.0, pinf = 0.0, dinf = 0.0;
  double incumbent = 1e30;   // MIP incumbent (sense * 1e30: none)
  double bound = 1e30;       // MIP best bound
  double gap = 0.0;          // relative gap in percent
  double iterations = 0.0;
  double seconds = 0.0;
  int branches = 0;          // explored plus unexplored nodes
  int active = 0;            // unexplored nodes
};

// A row of the MIP progress table (node line) into the state.
void parse_node_line(const std::string& line, int sense, GrbRunState* state);
// One output line of an LP run (method as passed) or of a MIP run.
void parse_lp_line(const std::string& line, int method, GrbRunState* state);
void parse_mip_line(const std::string& line, int sense, GrbRunState* state);

}  // namespace pm
