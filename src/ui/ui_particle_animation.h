// Plays the particle effect of its scene object for a fixed time, then deactivates the
// object and reports the end with it. Each activation times a new run; an endless effect
// (isLoop) switches the timing off. SetScale multiplies the scale of every particle system
// under the object.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/world/particle_system.h"
#include "lua/bridge/lua_function.h"

namespace host {

class UIParticleAnimation final : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UIParticleAnimation"; }

  // Seconds from enabling to the end.
  float duration = 1.0f;
  bool isLoop = false;
  // Called at the end with the component's scene object (already deactivated).
  luab::LuaFunction onComplete;

  // Activates the scene object, which restarts the timing.
  void Play();
  // Multiplies the local scale of each gathered particle system by scale (all three
  // axes) when systems were gathered and scale differs from the last one applied.
  void SetScale(float scale);

  float scale() const { return mScale; }
  float elapsed() const { return mDeltaTime; }

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  std::vector<engine::Ref<engine::ParticleSystem>> mPars;
  float mDeltaTime = 0;
  float mScale = 1.0f;
};

}  // namespace host
