/*
 * Builds the Lua state, starts its scripts and takes it down again. Awake creates the state,
 * Initialize opens the script bundles and runs the scripts, and OnDestroy and Restart both tear
 * down through DestroyState. Between the teardown and the next frame of a Restart there is no
 * state, so state() is null and GetFunction gives an empty handle.
 */
#include "lua/lua_manager.h"

extern "C" {
#include <lua.h>
}

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_function.h"
#include "lua/bridge/lua_looper.h"
#include "lua/bridge/lua_state.h"
#include "lua/mix_names.h"
#include "managers/util.h"

extern "C" int luaopen_sproto_core(lua_State* L);

namespace host {

namespace {
LuaManager* gInstance = nullptr;
}

LuaManager::LuaManager() = default;

LuaManager::~LuaManager() {
  // Another manager may have taken the slot since, and its entry must stay.
  if (gInstance == this) gInstance = nullptr;
}

LuaManager* LuaManager::Instance() { return gInstance; }

void LuaManager::Awake() {
  gInstance = this;
  CreateState();
  // Scene loads reach the script only through a level-loaded function, which the host
  // never takes; the listener is kept for the symmetry of the bridge's client.
  mSceneListener = engine::Engine::Get().AddSceneLoadedListener([](int) {});
}

// Any earlier state must be gone by now: its file loader holds a raw pointer to the LuaLoader that
// the first line replaces.
void LuaManager::CreateState() {
  mLoader = std::make_unique<LuaLoader>();
  mState = std::make_unique<luab::LuaState>();
  // The mapper goes in ahead of RegisterAllBindings so that the names registered there pass
  // through it.
  InstallMixNames();
  mState->AddModuleOpener("sproto.core", luaopen_sproto_core);
  mState->OpenLibs();
  lua_settop(mState->L(), 0);
  LuaLoader* loader = mLoader.get();
  mState->SetFileLoader([loader](const std::string& fileName) { return loader->ReadFile(fileName); });
  luab::RegisterAllBindings(mState->L());
  mState->RegisterWaitFunctions();
  // Util.ClearMemory from host code: this state's garbage, then the unused assets.
  Util::SetClearMemoryHooks(
      [this] {
        if (mState && !mState->IsDisposed()) lua_gc(mState->L(), LUA_GCCOLLECT, 0);
      },
      [] { engine::AssetStore::Instance().UnloadUnused(); });
}

// The function handles and the looper go first because they refer to the state disposed after
// them. Members are cleared on the way, so a second call finds nothing left to release.
void LuaManager::DestroyState() {
  if (mSceneListener) {
    engine::Engine::Get().RemoveSceneLoadedListener(mSceneListener);
    mSceneListener = 0;
  }
  appPaused.reset();
  appResume.reset();
  if (luab::LuaLooper* looper = mLooper.Get()) engine::DestroyImmediate(looper);
  mLooper = nullptr;
  if (mState) mState->Dispose();
  mState.reset();
  // The hook set by CreateState captured this manager. Dropping it keeps ClearMemory from reaching
  // a manager that is gone, while the sweep of unused assets stays.
  Util::SetClearMemoryHooks(nullptr, [] { engine::AssetStore::Instance().UnloadUnused(); });
  if (gInstance == this) gInstance = nullptr;
}

void LuaManager::OnDestroy() { DestroyState(); }

void LuaManager::Initialize() {
  Manager::Initialize();
  if (!mState) return;
  mLoader->InitBundles();
  // A chunk that is missing, does not compile or fails has logged its one error line;
  // what it defined before failing still runs.
  const bool loaded = mState->DoFile("main.lua");
  // A missing "main" is reported only after a clean load; after a failed one it would be a second
  // error for the same cause.
  if (luab::LuaFunction main = mState->GetFunction("main")) {
    main.Call();
    main.Dispose();
  } else if (loaded) {
    engine::Log::Error("Lua function not found: main");
  }
  luab::LuaFunction pause = mState->GetFunction("pause");
  luab::LuaFunction resume = mState->GetFunction("resume");
  appPaused = pause ? std::make_unique<luab::LuaFunction>(pause) : nullptr;
  appResume = resume ? std::make_unique<luab::LuaFunction>(resume) : nullptr;
  // A later Initialize keeps the existing looper and just hands it the current state.
  if (!mLooper) mLooper = sceneObject()->AddComponent<luab::LuaLooper>();
  mLooper->SetState(*mState);
}

luab::LuaFunction LuaManager::GetFunction(const std::string& name) {
  if (!mState || mState->IsDisposed()) return {};
  luab::LuaFunction fn = mState->GetFunction(name);
  if (!fn) engine::Log::Warning("Lua function not found: " + name);
  return fn;
}

void LuaManager::OnApplicationPause(bool paused) {
  if (paused) {
    if (appPaused && *appPaused) appPaused->Call();
  } else {
    if (appResume && *appResume) appResume->Call();
  }
}

// Leaves a fresh state with no script loaded; "main.lua" runs when Initialize is called.
engine::Routine LuaManager::Restart() {
  DestroyState();
  co_await engine::NextFrame{};
  // DestroyState emptied the slot, so it is claimed again before the new state is built.
  gInstance = this;
  CreateState();
  mSceneListener = engine::Engine::Get().AddSceneLoadedListener([](int) {});
  co_await engine::NextFrame{};
}

}  // namespace host
