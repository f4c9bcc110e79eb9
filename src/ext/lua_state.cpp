// The environment's Lua state and the option dictionary inside it.
#include "ext/lua_state.h"

#include <cstdlib>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua-bitop.h>
#include <lua.h>
#include <lualib.h>
}

#include "core/env.h"
#include "pemlo.h"

namespace pm {
namespace {

constexpr const char* kOptDictName = "clOptDict";

// Appends `suffix` to the string field `name` of the table on top of the stack.
void append_path(lua_State* L, const char* name, const std::string& suffix) {
  lua_getfield(L, -1, name);
  std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  value += suffix;
  lua_pushlstring(L, value.data(), value.size());
  lua_setfield(L, -2, name);
}

int open_bit(lua_State* L) {
  lua_pushcfunction(L, luaopen_bit);
  lua_pushstring(L, "bit");
  lua_call(L, 1, 0);
  return 0;
}

// Pushes the option dictionary; false (nothing pushed) when it is missing.
bool push_dict(EnvRecord* env) {
  if (!env || !env->lua_state) return false;
  lua_State* L = env->lua_state;
  lua_getfield(L, LUA_REGISTRYINDEX, kOptDictName);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  return true;
}

}  // namespace

int lua_add_home_paths(lua_State* L, const char* home) {
  if (!L || !home || home[0] != '/') return 0;
  lua_getglobal(L, "package");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return -1;
  }
  const std::string h(home);
  append_path(L, "path", ";" + h + "/lua/?.lua;" + h + "/lua/?/?.lua;" + h + "/lua/?/init.lua");
  append_path(L, "cpath", ";" + h + "/lua/?.so");
  lua_pop(L, 1);
  return 0;
}

int lua_env_open(EnvRecord* env) {
  lua_State* L = luaL_newstate();
  if (!L) return PMERR_OUT_OF_MEMORY;
  lua_gc(L, LUA_GCSTOP, 0);
  luaL_openlibs(L);
  lua_cpcall(L, open_bit, nullptr);
  lua_gc(L, LUA_GCRESTART, 0);
  if (const char* home = std::getenv("PEMLOAPI_HOME")) lua_add_home_paths(L, home);
  env->lua_state = L;
  return 0;
}

void lua_env_close(EnvRecord* env) {
  if (!env || !env->lua_state) return;
  lua_close(env->lua_state);
  env->lua_state = nullptr;
}

int pmclopt_new_dict(EnvRecord* env, lua_State* L) {
  if (!L) return PMERR_NULL_POINTER;
  lua_getfield(L, LUA_REGISTRYINDEX, kOptDictName);
  const bool exists = lua_istable(L, -1);
  lua_pop(L, 1);
  if (exists) return PMERR_INTERNAL_ERROR;
  lua_newtable(L);
  lua_setfield(L, LUA_REGISTRYINDEX, kOptDictName);
  (void)env;
  return 0;
}

int pmclopt_setkv_d(EnvRecord* env, const char* key, double value) {
  if (!key || !push_dict(env)) return PMERR_INTERNAL_ERROR;
  lua_State* L = env->lua_state;
  lua_pushnumber(L, value);
  lua_setfield(L, -2, key);
  lua_pop(L, 1);
  return 0;
}

double pmclopt_getkv_d(EnvRecord* env, const char* key) {
  if (!key || !push_dict(env)) return -1e30;
  lua_State* L = env->lua_state;
  lua_getfield(L, -1, key);
  const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1e30;
  lua_pop(L, 2);
  return value;
}

int pmclopt_setkv_sz(EnvRecord* env, const char* key, const char* value) {
  if (!key || !value || !push_dict(env)) return PMERR_INTERNAL_ERROR;
  lua_State* L = env->lua_state;
  lua_pushstring(L, value);
  lua_setfield(L, -2, key);
  lua_pop(L, 1);
  return 0;
}

const char* pmclopt_getkv_sz(EnvRecord* env, const char* key) {
  if (!key || !push_dict(env)) return nullptr;
  lua_State* L = env->lua_state;
  lua_getfield(L, -1, key);
  if (lua_type(L, -1) == LUA_TNUMBER) {
    // A number reads as its text; the text is stored back so that the
    // dictionary keeps it alive once the stack slots are gone.
    lua_tostring(L, -1);
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, key);
  }
  const char* value = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
  lua_pop(L, 2);
  return value;
}

}  // namespace pm
