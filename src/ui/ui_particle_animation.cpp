/*
 * Times a particle effect by adding up frame times from each activation. Play only activates the
 * scene object; OnEnable then clears the clock and Update runs it up to the end. The systems
 * gathered in Start serve SetScale alone, so scaling has no effect before the first frame.
 */
#include "ui/ui_particle_animation.h"

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace host {

HOST_REGISTER_COMPONENT(UIParticleAnimation, "UIParticleAnimation",
                        .Field("duration", &UIParticleAnimation::duration)
                            .Field("isLoop", &UIParticleAnimation::isLoop));

void UIParticleAnimation::Play() {
  if (engine::SceneObject* object = sceneObject()) object->SetActive(true);
}

void UIParticleAnimation::SetScale(float scale) {
  // Factors compound: 2 and then 3 leave a system at six times its starting scale, while a second
  // 3 in a row is skipped.
  if (mPars.empty() || scale == mScale) return;
  for (const auto& system : mPars)
    if (engine::ParticleSystem* ps = system.Get()) {
      engine::Transform* t = ps->transform();
      t->set_localScale(t->localScale() * scale);
    }
  mScale = scale;
}

void UIParticleAnimation::OnEnable() { mDeltaTime = 0; }

void UIParticleAnimation::Start() {
  for (engine::ParticleSystem* ps : sceneObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
    mPars.emplace_back(ps);
}

void UIParticleAnimation::Update() {
  if (isLoop) {
    // The particles go on; no end is reported.
    set_enabled(false);
    return;
  }
  mDeltaTime += engine::Engine::Get().time().deltaTime;
  if (mDeltaTime < duration) return;
  engine::SceneObject* object = sceneObject();
  // Deactivating comes before the callback, so a Play made inside it is a real activation and
  // starts a new run.
  object->SetActive(false);
  if (onComplete) onComplete.Call(object);
}

}  // namespace host
