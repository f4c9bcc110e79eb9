// One row of a profiler table: a timed context with its accumulated time.
#pragma once

struct ProfilerEntry {
  double start;    // processor time when the context was last entered
  double seconds;  // accumulated processor seconds in the context
  int calls;       // times the context was entered
  int id;          // the row's number
  char name[256];  // context name
};
