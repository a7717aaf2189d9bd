#pragma once
/* Lua module "sproto.core": schema-driven sproto encoding for Lua 5.1 / LuaJIT. */

#ifdef __cplusplus
extern "C" {
#endif

struct lua_State;
int luaopen_sproto_core(struct lua_State *L);

#ifdef __cplusplus
}
#endif
