#pragma once
/* Lua module "pb": protocol-buffer encoding driven by binary descriptor sets, for Lua 5.1 /
 * LuaJIT. See docs/protocol_modules.md for the Lua interface. */

#ifdef __cplusplus
extern "C" {
#endif

struct lua_State;
int luaopen_pb(struct lua_State *L);

#ifdef __cplusplus
}
#endif
