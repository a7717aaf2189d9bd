/*
 * Runs the frame animation of a sprite renderer. RebuildData turns the frame rate into a step
 * length and RebuildSprite finds the renderer and shows frame 0; Start does both. Update then
 * gathers time against that step and moves m_Index, which ShowFrame turns into a sprite and Finish
 * closes when looping is off.
 */
#include "ui/ui_sprite_render_animation.h"

#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace host {

// Gives the registration below access to the private members; renderer stands for m_Sprite, the
// renderer held, not for the frame list m_Sprites.
struct UISpriteRenderAnimation::Fields {
  static constexpr auto sprites = &UISpriteRenderAnimation::m_Sprites;
  static constexpr auto fps = &UISpriteRenderAnimation::m_FPS;
  static constexpr auto isPlay = &UISpriteRenderAnimation::m_IsPlay;
  static constexpr auto isLoop = &UISpriteRenderAnimation::m_IsLoop;
  static constexpr auto isSnap = &UISpriteRenderAnimation::m_IsSnap;
  static constexpr auto isDestroyOnFinish = &UISpriteRenderAnimation::m_IsDestroyOnFinish;
  static constexpr auto renderer = &UISpriteRenderAnimation::m_Sprite;
};

HOST_REGISTER_COMPONENT(UISpriteRenderAnimation, "UISpriteRenderAnimation",
                        .Field("m_Sprites", UISpriteRenderAnimation::Fields::sprites)
                            .Field("m_FPS", UISpriteRenderAnimation::Fields::fps)
                            .Field("m_IsPlay", UISpriteRenderAnimation::Fields::isPlay)
                            .Field("m_IsLoop", UISpriteRenderAnimation::Fields::isLoop)
                            .Field("m_IsSnap", UISpriteRenderAnimation::Fields::isSnap)
                            .Field("m_IsDestroyOnFinish", UISpriteRenderAnimation::Fields::isDestroyOnFinish)
                            .Field("m_Sprite", UISpriteRenderAnimation::Fields::renderer));

// Leaves m_Index alone, so playback goes on from the old position in the new list.
void UISpriteRenderAnimation::set_sprites(SpriteList sprites) {
  m_Sprites = std::move(sprites);
  RebuildSprite();
}

// The step is stored apart from the rate, so both have to change together.
void UISpriteRenderAnimation::set_fps(int fps) {
  m_FPS = fps;
  RebuildData();
}

float UISpriteRenderAnimation::Length() const {
  if (m_Sprites.empty()) return 0;
  return static_cast<float>(m_Sprites.size()) * (1.0f / static_cast<float>(m_FPS));
}

// Does nothing while no renderer is held, and the value is not kept for later.
void UISpriteRenderAnimation::set_Alpha(float alpha) {
  if (engine::SpriteRenderer* renderer = m_Sprite.Get()) renderer->set_alpha(alpha);
}

void UISpriteRenderAnimation::SetSprites(SpriteList sprites) {
  m_Sprites = std::move(sprites);
  RebuildData();
  RebuildSprite();
}

void UISpriteRenderAnimation::RebuildData() { m_FStep = 1.0f / static_cast<float>(m_FPS); }

void UISpriteRenderAnimation::RebuildSprite() {
  // Looks only on this component's own scene object, and only while no renderer is held.
  if (!m_Sprite && sceneObject()) m_Sprite = sceneObject()->GetComponent<engine::SpriteRenderer>();
  if (!m_Sprites.empty()) ShowFrame(0);
}

void UISpriteRenderAnimation::RebuildAll() {
  RebuildData();
  RebuildSprite();
}

// An override has to call this or RebuildAll: m_FStep starts at 0, which would let Update advance
// on every engine frame.
void UISpriteRenderAnimation::Start() { RebuildAll(); }

void UISpriteRenderAnimation::Update() {
  // Time is not gathered while stopped, so a pause adds nothing to the current frame.
  if (m_Sprites.empty() || m_FPS <= 0 || !m_IsPlay) return;
  m_DeltaTime += engine::Engine::Get().time().deltaTime;
  // At 10 frames per second the step is 0.1, so a gathered 0.06 waits and 0.12 advances, keeping
  // 0.02.
  if (m_DeltaTime < m_FStep) return;
  m_DeltaTime -= m_FStep;
  ++m_Index;
  if (m_Index < static_cast<int>(m_Sprites.size())) {
    ShowFrame(m_Index);
    return;
  }
  // Play does not reset the index, so without this a finished run could not be played again: the
  // next step would already be past the end.
  m_Index = 0;
  m_IsPlay = m_IsLoop;
  if (m_IsLoop)
    ShowFrame(0);
  else
    Finish();
}

void UISpriteRenderAnimation::ShowFrame(int index) {
  // Needs an index inside the list; Update compares with the size first, and the calls with 0
  // follow a check for an empty list.
  if (engine::SpriteRenderer* renderer = m_Sprite.Get()) renderer->set_sprite(m_Sprites[static_cast<size_t>(index)]);
}

void UISpriteRenderAnimation::Finish() {
  // self tells after the call whether this component still exists. m_IsDestroyOnFinish is read
  // only then, so the handler can still change it.
  engine::Ref<UISpriteRenderAnimation> self(this);
  engine::SceneObject* object = sceneObject();
  if (onComplete) onComplete.Call(object);
  // The handler may have destroyed this component already.
  if (self && m_IsDestroyOnFinish) engine::Destroy(object);
}

}  // namespace host
