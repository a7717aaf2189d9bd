/*
 * Parks script coroutines and wakes them when their wait is over. A waiting function calls
 * Schedule, which stores the thread in the Lua registry and a record in mWaiting, and then yields.
 * The looper's calls each pick the due records through ResumeWhere, which resumes them one by one
 * and releases their references. Since a resumed script may close the Lua state, the code reads
 * the state through a shared token and checks it again after each resume.
 */
#include "lua/bridge/coroutine_scheduler.h"

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "lua/bridge/lua_runtime.h"

namespace luab {

namespace {

// Absorbs rounding in summed frame times: with a deadline of 10.5, a time of 10.4999995 already
// counts as due.
constexpr double kTimeEpsilon = 1e-6;

// Pushes "<where>: <what> ..." on L as an error message.
void PushMessage(lua_State* L, const char* fmt, const char* name, const char* extra = "") {
  luaL_where(L, 1);
  lua_pushfstring(L, fmt, name, extra);
  lua_concat(L, 2);
}

// One C function for each kind of wait. Upvalue 1 holds the name the function is registered under,
// for use in error messages.
template <CoroutineScheduler::Wait kKind>
int WaitFunction(lua_State* L) {
  const char* name = lua_tostring(L, lua_upvalueindex(1));
  double seconds = 0;
  if constexpr (kKind == CoroutineScheduler::Wait::Seconds) {
    // Checks the exact type, because lua_tonumber would also accept a string such as "1.5".
    if (lua_type(L, 1) != LUA_TNUMBER) {
      PushMessage(L, "bad argument #1 to '%s' (number expected, got %s)", name, luaL_typename(L, 1));
      return lua_error(L);
    }
    seconds = lua_tonumber(L, 1);
  }
  // Only Yield keeps its argument; 0 stands for no value.
  int valueIndex = kKind == CoroutineScheduler::Wait::NextFrame ? 1 : 0;
  if (!CoroutineScheduler::Of(L).Schedule(L, kKind, seconds, valueIndex, name)) return lua_error(L);
  // Yields nothing to the resumer. The arguments of the later lua_resume become this call's
  // results, which is how Yield returns its value.
  return lua_yield(L, 0);
}

void RegisterOne(lua_State* L, const char* name, lua_CFunction fn) {
  std::string mapped = MapName(name);
  // Pushed twice: the first copy is the key in the global table, the second becomes the closure's
  // upvalue.
  lua_pushlstring(L, mapped.data(), mapped.size());
  lua_pushlstring(L, mapped.data(), mapped.size());
  lua_pushcclosure(L, fn, 1);
  lua_rawset(L, LUA_GLOBALSINDEX);
}

}  // namespace

CoroutineScheduler& CoroutineScheduler::Of(lua_State* L) {
  detail::Context& ctx = detail::Ctx(L);
  // Built with the main thread, not with L, which may be a coroutine that is collected earlier.
  if (!ctx.scheduler) ctx.scheduler = std::make_unique<CoroutineScheduler>(ctx.main);
  return *ctx.scheduler;
}

void CoroutineScheduler::Register(lua_State* L) {
  Of(L);
  RegisterOne(L, "WaitForSeconds", WaitFunction<Wait::Seconds>);
  RegisterOne(L, "WaitForFixedUpdate", WaitFunction<Wait::FixedUpdate>);
  RegisterOne(L, "WaitForEndOfFrame", WaitFunction<Wait::EndOfFrame>);
  RegisterOne(L, "Yield", WaitFunction<Wait::NextFrame>);
}

bool CoroutineScheduler::Schedule(lua_State* co, Wait kind, double seconds, int valueIndex, const char* what) {
  // lua_pushthread returns 1 for the main thread, which can't yield. Otherwise the thread stays on
  // the stack for luaL_ref below.
  if (lua_pushthread(co)) {
    lua_pop(co, 1);
    PushMessage(co, "%s can only be called inside a coroutine", what);
    return false;
  }
  engine::Engine* eng = engine::Engine::TryGet();
  if (!eng) {
    lua_pop(co, 1);
    PushMessage(co, "%s needs a running engine", what);
    return false;
  }
  // The registry reference keeps the coroutine from being collected while it waits.
  int threadRef = luaL_ref(co, LUA_REGISTRYINDEX);
  int valueRef = LUA_NOREF;
  if (valueIndex) {
    if (lua_gettop(co) >= valueIndex)
      lua_pushvalue(co, valueIndex);
    else
      lua_pushnil(co);
    // For nil, luaL_ref returns LUA_REFNIL, not LUA_NOREF, so Yield() still resumes with one nil.
    valueRef = luaL_ref(co, LUA_REGISTRYINDEX);
  }
  const engine::Time& t = eng->time();
  // WaitForSeconds(0.5) called at time 10 gets the deadline 10.5. The other kinds ignore it.
  mWaiting.push_back(Waiter{threadRef, valueRef, kind, t.time + seconds, t.frameCount});
  return true;
}

void CoroutineScheduler::ResumeFixedUpdate() {
  ResumeWhere([](const Waiter& w, double, int64_t frame) { return w.kind == Wait::FixedUpdate && frame > w.frame; });
}

void CoroutineScheduler::ResumeFrame() {
  ResumeWhere([](const Waiter& w, double now, int64_t frame) {
    // Even WaitForSeconds(0) waits for a later frame.
    if (frame <= w.frame) return false;
    return w.kind == Wait::NextFrame || (w.kind == Wait::Seconds && now + kTimeEpsilon >= w.deadline);
  });
}

void CoroutineScheduler::ResumeEndOfFrame() {
  // Has no frame test, so a wait can end in the frame it began in.
  ResumeWhere([](const Waiter& w, double, int64_t) { return w.kind == Wait::EndOfFrame; });
}

void CoroutineScheduler::ResumeWhere(bool (*due)(const Waiter&, double now, int64_t frame)) {
  engine::Engine* eng = engine::Engine::TryGet();
  if (!eng || mWaiting.empty()) return;
  const double now = eng->time().time;
  const int64_t frame = eng->time().frameCount;
  // Waits that a resumed coroutine starts go to mWaiting and wait for a later pass.
  std::vector<Waiter> ready;
  // Due records leave mWaiting before any script runs, since a resumed script may add to that
  // vector.
  std::erase_if(mWaiting, [&](const Waiter& w) {
    if (!due(w, now, frame)) return false;
    ready.push_back(w);
    return true;
  });
  // A script may close the state while it runs, which also ends this scheduler: from the
  // first resume on, only the token and the local list are used.
  std::shared_ptr<detail::StateToken> token = detail::Ctx(mMain).token;
  for (const Waiter& w : ready) {
    if (!token->L) return;
    Resume(*token, w);
  }
}

void CoroutineScheduler::Resume(const detail::StateToken& token, const Waiter& w) {
  lua_State* L = token.L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, w.threadRef);
  lua_State* co = lua_tothread(L, -1);
  lua_pop(L, 1);
  // A coroutine that the script resumed or ended by itself in the meantime is let go.
  if (co && lua_status(co) == LUA_YIELD) {
    // Drops leftovers, so that only the resume argument lies on the coroutine's stack.
    lua_settop(co, 0);
    int nargs = 0;
    if (w.valueRef != LUA_NOREF) {
      lua_rawgeti(co, LUA_REGISTRYINDEX, w.valueRef);
      nargs = 1;
    }
    int status = lua_resume(co, nargs);
    // Without a state, co is gone as well and must not be touched.
    if (!token.L) return;
    if (status == 0 || status == LUA_YIELD)
      lua_settop(co, 0);
    else
      LogErrorOnTop(L, co);
  }
  Release(token, w);
}

void CoroutineScheduler::Release(const detail::StateToken& token, const Waiter& w) {
  if (!token.L) return;
  luaL_unref(token.L, LUA_REGISTRYINDEX, w.threadRef);
  // luaL_unref ignores negative references, so LUA_REFNIL needs no test.
  if (w.valueRef != LUA_NOREF) luaL_unref(token.L, LUA_REGISTRYINDEX, w.valueRef);
}

void CoroutineScheduler::Clear() {
  const detail::StateToken& token = *detail::Ctx(mMain).token;
  for (const Waiter& w : mWaiting) Release(token, w);
  mWaiting.clear();
}

}  // namespace luab
