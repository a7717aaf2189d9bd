/*
 * Ties each Lua state to one Context and runs calls into Lua under a handler that adds a
 * traceback. Ctx finds the Context through the registry, creating it on first use, and the
 * Context's end marks the shared token dead. PCall and PCallWithHandler send failures to
 * LogErrorOnTop, so the caller gets false and a stack without the function, arguments or handler.
 */
#include "lua/bridge/lua_runtime.h"

#include <new>

#include "engine/core/log.h"
#include "lua/bridge/coroutine_scheduler.h"
#include "lua/bridge/lua_object.h"

namespace luab {

namespace {

NameMapper& Mapper() {
  static NameMapper mapper;
  return mapper;
}

const char kContextKey = 0;

// Message handler of every protected call: the message followed by the Lua traceback.
int Traceback(lua_State* L) {
  if (!lua_isstring(L, 1)) {
    if (luaL_callmeta(L, 1, "__tostring") && lua_isstring(L, -1)) {
      lua_replace(L, 1);
    } else {
      lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
      lua_replace(L, 1);
    }
  }
  // Level 1 leaves this handler itself out of the traceback.
  luaL_traceback(L, L, lua_tostring(L, 1), 1);
  return 1;
}

int ContextGc(lua_State* L) {
  static_cast<detail::Context*>(lua_touserdata(L, 1))->~Context();
  return 0;
}

int NewWeakTable(lua_State* L) {
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

detail::Context& CreateContext(lua_State* L) {
  // The Context lives in userdata anchored in the registry, so closing the state runs ContextGc
  // and with it the destructor.
  void* mem = lua_newuserdata(L, sizeof(detail::Context));
  auto* ctx = new (mem) detail::Context();
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, ContextGc);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  lua_pushlightuserdata(L, const_cast<char*>(&kContextKey));
  lua_insert(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);

  ctx->main = L;
  ctx->token = std::make_shared<detail::StateToken>();
  ctx->token->L = L;
  ctx->token->context = ctx;
  lua_pushcfunction(L, Traceback);
  ctx->tracebackRef = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  ctx->globalsRef = luaL_ref(L, LUA_REGISTRYINDEX);
  ctx->objectsRef = NewWeakTable(L);
  ctx->sharedRef = NewWeakTable(L);
  return *ctx;
}

}  // namespace

void SetNameMapper(NameMapper mapper) { Mapper() = std::move(mapper); }

std::string MapName(const std::string& name) {
  const NameMapper& mapper = Mapper();
  if (!mapper) return name;
  std::string mapped = mapper(name);
  return mapped.empty() ? name : mapped;
}

std::string TypeNameAt(lua_State* L, int idx) {
  if (const detail::Box* box = detail::ToBox(L, idx)) return box->cls->name;
  return luaL_typename(L, idx);
}

std::string ErrorText(lua_State* L, int idx) {
  if (lua_type(L, idx) == LUA_TSTRING || lua_type(L, idx) == LUA_TNUMBER) {
    size_t len = 0;
    const char* s = lua_tolstring(L, idx, &len);
    return std::string(s, len);
  }
  return std::string("(error object is a ") + luaL_typename(L, idx) + " value)";
}

void LogErrorOnTop(lua_State* L, lua_State* co) {
  if (co) {
    std::string message = ErrorText(co, -1);
    lua_pop(co, 1);
    // A coroutine that failed keeps its stack, so the traceback can still be read from co; the
    // text is built on L.
    luaL_traceback(L, co, message.c_str(), 0);
    engine::Log::Error(ErrorText(L, -1));
    lua_pop(L, 1);
    return;
  }
  engine::Log::Error(ErrorText(L, -1));
  lua_pop(L, 1);
}

bool PCall(lua_State* L, int nargs, int nresults) {
  // This is the function's index: with f, a, b on the stack and nargs 2 it is 1. The handler is
  // inserted there and shifts the function up, so base then names the handler.
  int base = lua_gettop(L) - nargs;
  detail::PushTraceback(L);
  lua_insert(L, base);
  int status = lua_pcall(L, nargs, nresults, base);
  lua_remove(L, base);
  if (status != 0) {
    LogErrorOnTop(L);
    return false;
  }
  return true;
}

// The handler must lie directly below the function, at a positive index. After a failure
// LogErrorOnTop takes the message, which leaves the handler on top for the pop.
bool PCallWithHandler(lua_State* L, int nargs, int nresults, int handlerIndex) {
  int status = lua_pcall(L, nargs, nresults, handlerIndex);
  if (status != 0) {
    LogErrorOnTop(L);
    lua_pop(L, 1);
    return false;
  }
  if (nresults == 0)
    lua_pop(L, 1);
  else
    lua_remove(L, handlerIndex);
  return true;
}

namespace detail {

namespace {
// The context of the last main thread looked up; main threads die only with their state,
// whose context clears this on the way out.
lua_State* gCachedMain = nullptr;
Context* gCachedContext = nullptr;
}  // namespace

Context::~Context() {
  if (gCachedContext == this) {
    gCachedMain = nullptr;
    gCachedContext = nullptr;
  }
  // Handles share this token, so clearing it makes them all see the state as gone.
  if (token) {
    token->L = nullptr;
    token->context = nullptr;
  }
}

Context& Ctx(lua_State* L) {
  if (L == gCachedMain) return *gCachedContext;
  lua_pushlightuserdata(L, const_cast<char*>(&kContextKey));
  lua_rawget(L, LUA_REGISTRYINDEX);
  auto* ctx = static_cast<Context*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  // The first lookup records L as the main thread, so it must not come from a coroutine.
  if (!ctx) ctx = &CreateContext(L);
  // Coroutines reach the same Context through the shared registry but are not cached, since one
  // may be collected and its address reused.
  if (L == ctx->main) {
    gCachedMain = L;
    gCachedContext = ctx;
  }
  return *ctx;
}

void PushTraceback(lua_State* L) { lua_rawgeti(L, LUA_REGISTRYINDEX, Ctx(L).tracebackRef); }

}  // namespace detail
}  // namespace luab
