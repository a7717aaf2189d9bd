/*
 * Stores a Lua value in the registry under a number kept in one Ref, which copies of a handle
 * share. Begin and Push fetch the value by that number. The state token decides whether the number
 * still means anything.
 */
#include "lua/bridge/lua_function.h"

namespace luab {

struct LuaFunction::Ref {
  std::shared_ptr<detail::StateToken> token;
  int ref = LUA_NOREF;

  ~Ref() { Release(); }
  void Release() {
    // A closed state took its registry with it, so there is nothing to unref; resetting ref lets
    // Dispose and the destructor both run.
    if (ref != LUA_NOREF && token && token->L) luaL_unref(token->L, LUA_REGISTRYINDEX, ref);
    ref = LUA_NOREF;
  }
  lua_State* Live() const { return ref != LUA_NOREF && token ? token->L : nullptr; }
};

LuaFunction::LuaFunction(lua_State* L, int idx) {
  if (lua_isnoneornil(L, idx)) return;
  mRef = std::make_shared<Ref>();
  mRef->token = detail::Ctx(L).token;
  lua_pushvalue(L, idx);
  mRef->ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

bool LuaFunction::IsValid() const { return mRef && mRef->Live(); }

void LuaFunction::Dispose() {
  if (mRef) mRef->Release();
  mRef.reset();
}

lua_State* LuaFunction::Begin() const {
  lua_State* L = mRef ? mRef->Live() : nullptr;
  if (L) lua_rawgeti(L, LUA_REGISTRYINDEX, mRef->ref);
  return L;
}

void LuaFunction::Push(lua_State* L) const {
  if (IsValid())
    lua_rawgeti(L, LUA_REGISTRYINDEX, mRef->ref);
  else
    lua_pushnil(L);
}

lua_State* LuaFunction::state() const { return mRef ? mRef->Live() : nullptr; }

int LuaFunction::reference() const { return mRef ? mRef->ref : LUA_NOREF; }

}  // namespace luab
