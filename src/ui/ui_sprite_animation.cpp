/*
 * Runs the frame animation of a UI image. Start computes the frame length and shows frame 0;
 * Update then gathers time, moves m_Index on and lets ShowFrame put the sprite on the image, until
 * a run that does not loop passes its last frame and goes to Finish.
 */
#include "ui/ui_sprite_animation.h"

#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace host {

// A nested struct may name the private members, which lets the registration below reach them.
struct UISpriteAnimation::Fields {
  static constexpr auto sprites = &UISpriteAnimation::m_Sprites;
  static constexpr auto fps = &UISpriteAnimation::m_FPS;
  static constexpr auto isPlay = &UISpriteAnimation::m_IsPlay;
  static constexpr auto isLoop = &UISpriteAnimation::m_IsLoop;
  static constexpr auto isSnap = &UISpriteAnimation::m_IsSnap;
  static constexpr auto isDestroyOnFinish = &UISpriteAnimation::m_IsDestroyOnFinish;
  static constexpr auto image = &UISpriteAnimation::m_Image;
};

HOST_REGISTER_COMPONENT(UISpriteAnimation, "UISpriteAnimation",
                        .Field("m_Sprites", UISpriteAnimation::Fields::sprites)
                            .Field("m_FPS", UISpriteAnimation::Fields::fps)
                            .Field("m_IsPlay", UISpriteAnimation::Fields::isPlay)
                            .Field("m_IsLoop", UISpriteAnimation::Fields::isLoop)
                            .Field("m_IsSnap", UISpriteAnimation::Fields::isSnap)
                            .Field("m_IsDestroyOnFinish", UISpriteAnimation::Fields::isDestroyOnFinish)
                            .Field("m_Image", UISpriteAnimation::Fields::image));

// m_Index is kept: at index 5, a new list of 3 frames makes the next advance reach 6 and end the
// run.
void UISpriteAnimation::set_sprites(SpriteList sprites) {
  m_Sprites = std::move(sprites);
  RebuildSprite();
}

void UISpriteAnimation::set_fps(int fps) {
  m_FPS = fps;
  RebuildData();
}

// 12 frames at 8 per second last 1.5 seconds.
float UISpriteAnimation::Length() const {
  if (m_Sprites.empty()) return 0;
  return static_cast<float>(m_Sprites.size()) * (1.0f / static_cast<float>(m_FPS));
}

void UISpriteAnimation::SetSprites(SpriteList sprites) {
  m_Sprites = std::move(sprites);
  RebuildData();
  RebuildSprite();
}

// Gathered time is not cleared, so the first step may come early.
void UISpriteAnimation::Play() {
  m_Index = 0;
  m_IsPlay = true;
}

// Update returns before using this step when m_FPS is not positive.
void UISpriteAnimation::RebuildData() { m_FStep = 1.0f / static_cast<float>(m_FPS); }

void UISpriteAnimation::RebuildSprite() {
  // An image already held, such as one set through the m_Image field, is not replaced.
  if (!m_Image && sceneObject()) m_Image = sceneObject()->GetComponent<engine::Image>();
  if (!m_Sprites.empty()) ShowFrame(0);
}

void UISpriteAnimation::RebuildAll() {
  RebuildData();
  RebuildSprite();
}

void UISpriteAnimation::Start() { RebuildAll(); }

void UISpriteAnimation::Update() {
  if (m_Sprites.empty() || m_FPS <= 0 || !m_IsPlay) return;
  m_DeltaTime += engine::Engine::Get().time().deltaTime;
  if (m_DeltaTime < m_FStep) return;
  // Takes off one step only: at 8 frames per second, 0.3 gathered leaves 0.175, so the next engine
  // frame steps again.
  m_DeltaTime -= m_FStep;
  ++m_Index;
  if (m_Index < static_cast<int>(m_Sprites.size())) {
    ShowFrame(m_Index);
    return;
  }
  // Index and play flag are settled before Finish, so a Play called by the handler stays in force.
  m_Index = 0;
  m_IsPlay = m_IsLoop;
  if (m_IsLoop)
    ShowFrame(0);
  else
    Finish();
}

// The index is not checked here; callers make sure that the list holds it.
void UISpriteAnimation::ShowFrame(int index) {
  engine::Image* image = m_Image.Get();
  if (!image) return;
  image->set_sprite(m_Sprites[static_cast<size_t>(index)].Get());
  // Has to follow set_sprite, since the native size is that of the current sprite.
  if (m_IsSnap) image->SetNativeSize();
}

void UISpriteAnimation::Finish() {
  // Both are taken before the call, because members may not be touched once the handler has
  // destroyed this component.
  engine::Ref<UISpriteAnimation> self(this);
  engine::SceneObject* object = sceneObject();
  if (onComplete) onComplete.Call(object);
  // The handler may have destroyed this component already.
  if (self && m_IsDestroyOnFinish) engine::Destroy(object);
}

}  // namespace host
