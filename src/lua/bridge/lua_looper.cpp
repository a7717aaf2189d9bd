/*
 * Drives the scripts' frame functions and the coroutine scheduler from the component's callbacks.
 * Update and LateUpdate do their work directly, while end-of-frame work hangs on an engine stage
 * hook that lasts from OnEnable until OnDisable or OnDestroy. Each path asks the state token for a
 * live lua_State first.
 */
#include "lua/bridge/lua_looper.h"

#include "engine/core/engine.h"
#include "lua/bridge/coroutine_scheduler.h"
#include "lua/bridge/lua_state.h"

namespace luab {

namespace {

// Pushes global `name` when it is a function; false (nothing pushed) otherwise.
bool PushGlobalFunction(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  // The raw lookup skips metamethods of the globals table, so an __index there cannot raise an
  // error outside a protected call.
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (lua_isfunction(L, -1)) return true;
  lua_pop(L, 1);
  return false;
}

}  // namespace

void LuaLooper::SetState(const LuaState& state) { mToken = state.token(); }

void LuaLooper::OnEnable() {
  if (mEndOfFrameHook) return;
  engine::Engine* eng = engine::Engine::TryGet();
  if (!eng) return;
  mEndOfFrameHook = eng->AddStageHook(engine::FrameStage::EndOfFrame, [this] {
    if (lua_State* L = Live()) CoroutineScheduler::Of(L).ResumeEndOfFrame();
  });
}

void LuaLooper::OnDisable() { RemoveHook(); }

void LuaLooper::OnDestroy() { RemoveHook(); }

void LuaLooper::RemoveHook() {
  if (!mEndOfFrameHook) return;
  // The hook's lambda captures this, so it must be gone before the looper is.
  if (engine::Engine* eng = engine::Engine::TryGet()) eng->RemoveStageHook(mEndOfFrameHook);
  mEndOfFrameHook = 0;
}

void LuaLooper::Update() {
  // Keep the token: a script may dispose the state, or destroy this looper, mid-frame.
  std::shared_ptr<detail::StateToken> token = mToken;
  if (!token || !token->L) return;
  const engine::Time& t = engine::Engine::Get().time();

  if (PushGlobalFunction(token->L, "FixedUpdate")) {
    lua_pushnumber(token->L, t.deltaTime);
    PCall(token->L, 1, 0);
  }
  // Either step can end the state, so token->L is read again before each later use.
  if (!token->L) return;
  CoroutineScheduler::Of(token->L).ResumeFixedUpdate();
  if (!token->L) return;
  if (PushGlobalFunction(token->L, "Update")) {
    lua_pushnumber(token->L, t.deltaTime);
    lua_pushnumber(token->L, t.unscaledDeltaTime);
    PCall(token->L, 2, 0);
  }
  if (!token->L) return;
  CoroutineScheduler::Of(token->L).ResumeFrame();
}

void LuaLooper::LateUpdate() {
  std::shared_ptr<detail::StateToken> token = mToken;
  if (!token || !token->L) return;
  if (PushGlobalFunction(token->L, "LateUpdate")) PCall(token->L, 0, 0);
}

}  // namespace luab
