/*
 * Moves a character in a straight line and shows the sprite row that fits its direction. MoveTo
 * turns a target into a velocity and a remaining time, UpdateFrame uses these up frame by frame,
 * and arrival calls onFinish. Rows come from the CharacterData given by InitData and are handed to
 * the sprite animation by ShowRow. Objects are held through references that are checked before
 * use, so a missing part is skipped.
 */
#include "scene/character_animation.h"

#include <cmath>
#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/services/tween/tween_service.h"
#include "engine/world/collider_2d.h"

namespace host {

// A nested type may name the class's non-public members; its constants carry those member pointers
// to the registration, which stands outside the class.
struct CharacterAnimation::Fields {
  static constexpr auto anim = &CharacterAnimation::anim;
  static constexpr auto shadow = &CharacterAnimation::shadow;
  static constexpr auto character = &CharacterAnimation::character;
};

HOST_REGISTER_COMPONENT(CharacterAnimation, "CharacterAnimation",
                        .Field("anim", CharacterAnimation::Fields::anim)
                            .Field("shadow", CharacterAnimation::Fields::shadow)
                            .Field("character", CharacterAnimation::Fields::character));

namespace {
float Distance2D(engine::Vector3 a, engine::Vector3 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

engine::Vector3 Normalised(engine::Vector3 v) {
  const float m = v.magnitude();
  // A zero vector has no direction and comes back as zero, which avoids a division by zero.
  return m > 0 ? v * (1.0f / m) : engine::Vector3::zero();
}
}  // namespace

void CharacterAnimation::Awake() {
  m_Trans = transform();
  InitData(character.Get());
}

void CharacterAnimation::InitData(CharacterData* data) {
  character = data;
  m_IsInit = data != nullptr;
  if (!data) return;
  // Calls ShowRow directly because SetStatus returns early when the status is already Down, and
  // the new data's sprites would not appear.
  ShowRow(Status::Down);
  status = Status::Down;
}

// Expects a unit vector. The x axis is tested first, so the diagonal (0.6, 0.8) gives Right
// although y is larger, while (0.3, 0.95) gives Up. A zero vector gives Down.
Status CharacterAnimation::CalculateStatus(engine::Vector3 dir) {
  if (dir.x > 0.5f) return Status::Right;
  if (dir.x < -0.5f) return Status::Left;
  if (dir.y > 0.5f) return Status::Up;
  return Status::Down;
}

void CharacterAnimation::SetStatus(Status val) {
  // Setting the same status again leaves the running sprites alone.
  if (val == status) return;
  ShowRow(val);
  status = val;
}

bool CharacterAnimation::ShowRow(Status dir) {
  CharacterData* data = character.Get();
  UISpriteRenderAnimation* animation = anim.Get();
  if (!data || !animation) return false;
  const int row = static_cast<int>(dir);
  if (!data->HasRow(row)) {
    data->GetSprites(row);  // logs the missing row once
    return false;
  }
  animation->SetSprites(data->GetSprites(row));
  return true;
}

engine::Vector3 CharacterAnimation::Position() const {
  engine::Transform* t = m_Trans.Get();
  return t ? t->localPosition() : engine::Vector3::zero();
}

void CharacterAnimation::set_Position(engine::Vector3 position) {
  if (engine::Transform* t = m_Trans.Get()) t->set_localPosition(position);
}

void CharacterAnimation::SetAlpha(float val) {
  if (UISpriteRenderAnimation* animation = anim.Get()) animation->set_Alpha(val);
  if (engine::SpriteRenderer* s = shadow.Get()) s->set_alpha(val);
}

// Blinks three times: six fades of 0.1 s go to alpha 0 and 1 in turn, 0.6 s in all, ending opaque.
// The callback then takes over the shadow's colour, alpha included.
void CharacterAnimation::Fade() {
  UISpriteRenderAnimation* animation = anim.Get();
  engine::SpriteRenderer* renderer = animation ? animation->Renderer() : nullptr;
  if (!renderer) return;
  engine::Ref<engine::SpriteRenderer> target(renderer);
  auto getAlpha = [target] { return target ? target->color().a : 0.0f; };
  auto setAlpha = [target](float a) {
    if (target) target->set_alpha(a);
  };
  engine::Sequence blink = engine::TweenService::NewSequence();
  for (int i = 0; i < 6; ++i)
    blink.Append(engine::TweenService::Fade(renderer, getAlpha, setAlpha, i % 2 == 0 ? 0.0f : 1.0f, 0.1f));
  engine::Ref<engine::SpriteRenderer> shadowRef = shadow;
  blink.AppendCallback([target, shadowRef] {
    if (target && shadowRef) target->set_color(shadowRef->color());
  });
}

// From (0, 0) to (3, 4) at speed 10, the distance is 5, the velocity (6, 8) and the time 0.5 s.
// The speed is a divisor and must be above zero.
void CharacterAnimation::MoveTo(engine::Vector3 target, float speed) {
  const engine::Vector3 p = Position();
  const float distance = Distance2D(p, target);
  // Already at the target, so the move counts as finished at once; written this way, the test also
  // catches a NaN distance.
  if (!(distance > 0)) {
    FinishMove();
    return;
  }
  const engine::Vector3 dir = Normalised(target - engine::Vector3(p.x, p.y, 0));
  SetStatus(CalculateStatus(dir));
  m_MoveTarget = target;
  m_MoveSpeed = dir * speed;
  m_MoveTime = distance / speed;
  m_IsMoving = true;
}

// The character stays where it is, and onFinish is not called for the broken-off move.
void CharacterAnimation::Stop() { m_IsMoving = false; }

// Unscaled time keeps the walk going at its normal speed when the game time is slowed or paused.
void CharacterAnimation::Update() { UpdateFrame(engine::Engine::Get().time().unscaledDeltaTime); }

void CharacterAnimation::UpdateFrame(float dt) {
  if (!m_IsMoving) return;
  m_MoveTime -= dt;
  if (m_MoveTime > 0) {
    set_Position(Position() + m_MoveSpeed * dt);
    return;
  }
  // The last step lands exactly on the target instead of adding a velocity step, so rounding and
  // uneven frames leave no offset. The character's own z is kept.
  set_Position({m_MoveTarget.x, m_MoveTarget.y, Position().z});
  // Cleared before the callback, because onFinish may start the next move; clearing it afterwards
  // would cancel that move.
  m_IsMoving = false;
  FinishMove();
}

void CharacterAnimation::FinishMove() {
  if (onFinish) onFinish();
}

// Half transparent from entering an object named kTriggerName until the exit handler below
// restores full alpha; other colliders are ignored.
void CharacterAnimation::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other && other->sceneObject() && other->sceneObject()->name() == kTriggerName) SetAlpha(0.5f);
}

void CharacterAnimation::OnTriggerExit2D(engine::Collider2D* other) {
  if (other && other->sceneObject() && other->sceneObject()->name() == kTriggerName) SetAlpha(1.0f);
}

}  // namespace host
