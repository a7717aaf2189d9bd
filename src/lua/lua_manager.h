// The Lua host: owns the state the game's scripts run in, loads "main.lua" from the
// script bundles, calls "main", forwards pause and resume, and runs the per-frame looper.
#pragma once

#include <memory>
#include <string>

#include "app/manager.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "lua/lua_loader.h"

namespace luab {
class LuaState;
class LuaFunction;
class LuaLooper;
}  // namespace luab

namespace host {

class LuaManager final : public Manager {
 public:
  static constexpr const char* kTypeName = "LuaManager";
  const char* TypeName() const override { return kTypeName; }

  LuaManager();
  ~LuaManager() override;

  void Initialize() override;
  // The handle of the global function at the dotted path, or an empty handle when the
  // state is gone or the name is unknown.
  luab::LuaFunction GetFunction(const std::string& name);
  engine::Routine Restart();

  luab::LuaState* state() const { return mState.get(); }
  LuaLoader* luaLoader() const { return mLoader.get(); }
  // The manager whose state is current (the bridge's client instance).
  static LuaManager* Instance();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void CreateState();
  void DestroyState();

  std::unique_ptr<LuaLoader> mLoader;
  std::unique_ptr<luab::LuaState> mState;
  std::unique_ptr<luab::LuaFunction> appPaused;
  std::unique_ptr<luab::LuaFunction> appResume;
  engine::Ref<luab::LuaLooper> mLooper;
  int mSceneListener = 0;
};

}  // namespace host
