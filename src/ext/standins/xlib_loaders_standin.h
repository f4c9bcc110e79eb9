// Loaders of the outside libraries as this build has them: each binds the
// named file when it is present, but no driver of the library is built yet,
// so a present file answers "API library not installed". The drivers of the
// outside-solver, NLP, relay and technical-analysis subsystems replace these.
#pragma once

#include <cstddef>

struct EnvRecord;

namespace pm {

// Tries to load the file named in the CommonPam field of `type`: 2081 for an
// empty name, 2080 when the file cannot be loaded, 2084 when it loads (no
// driver binds it), 2029 for MUMPS (not provided by this build).
int xlib_standin_load(EnvRecord* env, int type, int version);
// Default file name of a library type ("" when none).
void xlib_standin_default_name(int type, char* out, std::size_t size);
// File name of the loaded Gurobi, CONOPT or HiGHS library: false when none.
bool xlib_standin_loaded_name(EnvRecord* env, int type, char* out, std::size_t size);
// Loads the technical-analysis library and creates its environment
// (PMloadLibraryZefta); the handle stays NULL when the library is absent.
int PMloadLibraryZefta(EnvRecord* env);
void PMunloadLibraryZefta(EnvRecord* env);
// Releases what the loaders hold for the environment (bindings in the
// order Gurobi, MOSEK, Ipopt, CONOPT, expression parser, MUMPS, OSI bridge,
// HiGHS, user functions, COPT, Clp, NLopt).
void xlib_standin_unload_all(EnvRecord* env);

}  // namespace pm
