// LuaLooper: the component that runs a Lua state's per-frame work.
//
// Each frame, while enabled and the state lives:
//   Update:      FixedUpdate(dt), then coroutines in WaitForFixedUpdate resume;
//                Update(dt, unscaledDt), then due WaitForSeconds and Yield coroutines resume
//   LateUpdate:  LateUpdate()
//   end of frame (engine stage hook): coroutines in WaitForEndOfFrame resume
// FixedUpdate, Update and LateUpdate are the scripts' global functions of those names,
// called only when they exist; dt is the scaled frame time, unscaledDt the real one. The
// engine has no separate fixed step, so FixedUpdate runs once per frame. An error in any
// of them is logged with its traceback, and the next frame calls them again.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "lua/bridge/lua_runtime.h"

namespace luab {

class LuaState;

class LuaLooper : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "LuaLooper"; }

  // The state to drive; the looper keeps only its token, so a disposed state is skipped.
  void SetState(const LuaState& state);
  void ClearState() { mToken.reset(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  lua_State* Live() const { return mToken ? mToken->L : nullptr; }
  void RemoveHook();

  std::shared_ptr<detail::StateToken> mToken;
  int mEndOfFrameHook = 0;
};

}  // namespace luab
