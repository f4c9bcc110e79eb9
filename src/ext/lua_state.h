// The environment's Lua 5.1 state and the command-line option dictionary
// that lives in it.
#pragma once

struct EnvRecord;
struct lua_State;

namespace pm {

// Creates the environment's Lua state with the standard libraries and the
// "bit" library; adds the script folders of PEMLOAPI_HOME to the search
// paths. 0, or PMERR_OUT_OF_MEMORY when no state can be created.
int lua_env_open(EnvRecord* env);
// Closes the state and clears the pointer.
void lua_env_close(EnvRecord* env);

// Appends the script folders below `home` to package.path and package.cpath
// of `L` through the Lua C API (the value is never run as code). A `home`
// that is not an absolute path adds nothing. Returns 0, or -1 when the
// package library is missing.
int lua_add_home_paths(lua_State* L, const char* home);

// The option dictionary: the registry table "clOptDict".
// 0 when created, 2015 when it already existed, 2010 without a Lua state.
int pmclopt_new_dict(EnvRecord* env, lua_State* L);
int pmclopt_setkv_d(EnvRecord* env, const char* key, double value);
double pmclopt_getkv_d(EnvRecord* env, const char* key);
int pmclopt_setkv_sz(EnvRecord* env, const char* key, const char* value);
// The text under the key (owned by the Lua state; valid until the key is
// replaced), or NULL.
const char* pmclopt_getkv_sz(EnvRecord* env, const char* key);

}  // namespace pm
