/*
 * Walks a character in a straight line by time and shows the row of frames for its facing. MoveTo
 * turns a target into a facing, a velocity and a remaining time; UpdateFrame spends that time each
 * frame, then snaps to the target and reports through FinishMove. Awake stores the transform that
 * moves work on, so MoveTo does nothing before it.
 */
#include "scene/ui_character.h"

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "scene/character_animation.h"

namespace host {

struct UICharacter::Fields {
  static constexpr auto anim = &UICharacter::anim;
  static constexpr auto character = &UICharacter::character;
  static constexpr auto status = &UICharacter::status;
};

HOST_REGISTER_COMPONENT(UICharacter, "UICharacter",
                        .Field("anim", UICharacter::Fields::anim)
                            .Field("character", UICharacter::Fields::character)
                            .Field("status", UICharacter::Fields::status));

void UICharacter::Awake() {
  m_Trans = transform();
  InitData(character.Get());
}

void UICharacter::InitData(CharacterData* data) {
  character = data;
  m_IsInit = data != nullptr;
  // ShowRow is called directly because SetStatus returns early when the facing is unchanged, which
  // would leave the new data's frames unshown.
  if (data) ShowRow(status);
}

Status UICharacter::CalculateStatus(engine::Vector3 dir) { return CharacterAnimation::CalculateStatus(dir); }

void UICharacter::SetStatus(Status val) {
  if (val == status) return;
  ShowRow(val);
  // The facing is stored even when ShowRow found no data or animation, so a later InitData shows
  // the right row.
  status = val;
}

bool UICharacter::ShowRow(Status dir) {
  CharacterData* data = character.Get();
  UISpriteAnimation* animation = anim.Get();
  if (!data || !animation) return false;
  const int row = static_cast<int>(dir);
  if (!data->HasRow(row)) {
    data->GetSprites(row);  // logs the missing row once
    return false;
  }
  animation->SetSprites(data->GetSprites(row));
  return true;
}

void UICharacter::MoveTo(engine::Vector3 target, float Speed) {
  engine::Transform* t = m_Trans.Get();
  if (!t) return;
  const engine::Vector3 p = t->localPosition();
  // The start counts as z 0, whatever the transform's own z is.
  const engine::Vector3 delta = target - engine::Vector3(p.x, p.y, 0);
  const float distance = delta.magnitude();
  // Already at the target: the move finishes at once, and the test also keeps the division below
  // from a zero distance.
  if (!(distance > 0)) {
    FinishMove();
    return;
  }
  const engine::Vector3 dir = delta * (1.0f / distance);
  SetStatus(CalculateStatus(dir));
  m_MoveTarget = target;
  // Speed is in units per second and has to be above 0. From (0, 0) to (3, 4, 0) at speed 10, the
  // distance is 5, the velocity (6, 8, 0) and the time 0.5 s.
  m_MoveSpeed = dir * Speed;
  m_MoveTime = distance / Speed;
  m_IsMoving = true;
}

// Leaves the character where it stands, with its facing, and does not call onFinish.
void UICharacter::Stop() { m_IsMoving = false; }

void UICharacter::Update() { UpdateFrame(engine::Engine::Get().time().unscaledDeltaTime); }

void UICharacter::UpdateFrame(float dt) {
  if (!m_IsMoving) return;
  dt += m_SmoothTime;
  m_SmoothTime = 0;
  m_MoveTime -= dt;
  engine::Transform* t = m_Trans.Get();
  if (m_MoveTime <= 0) {
    // With 0.010 s left and a frame of 0.016 s, 0.006 s is carried over and added to the next
    // move's first frame.
    m_SmoothTime = -m_MoveTime;
    if (t) t->set_localPosition(m_MoveTarget);
    // Cleared before FinishMove, because onFinish may call MoveTo, which sets it again; clearing
    // it afterwards would cancel that new move.
    m_IsMoving = false;
    FinishMove();
    return;
  }
  if (t) t->set_localPosition(t->localPosition() + m_MoveSpeed * dt);
}

void UICharacter::FinishMove() {
  if (onFinish) onFinish();
}

}  // namespace host
