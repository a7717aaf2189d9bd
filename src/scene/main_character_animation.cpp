/*
 * Drives the main character in one of two modes, a path move stepped by the base class or a free
 * move stepped here, and reports its progress to scripts. MoveTo and MoveDirect each switch the
 * other mode off and set m_IsStart; the next Update then takes the clock and reports without
 * moving. Later updates step by the time since m_LastTime and send a step report once m_NextTick
 * reaches Tick. Each report sets m_NextTick back to zero.
 */
#include "scene/main_character_animation.h"

#include <string>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/world/collider_2d.h"
#include "managers/util.h"
#include "ui/inherited_component_fields.h"

namespace host {

struct MainCharacterAnimation::Fields {
  static constexpr auto tick = &MainCharacterAnimation::Tick;
};

HOST_REGISTER_INHERITED_COMPONENT(MainCharacterAnimation, "MainCharacterAnimation", "CharacterAnimation",
                                  .Field("Tick", MainCharacterAnimation::Fields::tick));

void MainCharacterAnimation::Awake() {
  // Its own position starts where the scene placed it.
  if (engine::Transform* t = transform()) {
    const engine::Vector3 p = t->localPosition();
    // Set before the base Awake, so Position() is already valid while that runs.
    m_Position = {p.x, p.y, 0};
  }
  CharacterAnimation::Awake();
}

// m_Position keeps z at 0; the depth that SceneController::SortingChr gives a registered transform
// is not read back into it.
void MainCharacterAnimation::set_Position(engine::Vector3 position) {
  m_Position = {position.x, position.y, 0};
  if (engine::Transform* t = m_Trans.Get()) t->set_localPosition(m_Position);
}

void MainCharacterAnimation::MoveTo(engine::Vector3 target, float speed) {
  CharacterAnimation::MoveTo(target, speed);
  if (m_IsMoving) {
    m_IsDirect = false;
    m_IsStart = true;
  }
}

void MainCharacterAnimation::MoveDirect(engine::Vector3 dir, float speed) {
  SetStatus(CalculateStatus(dir));
  m_MoveSpeed = dir * speed;
  // Update tests m_IsMoving first, so it must be cleared for the free move to run. The dropped
  // path move calls no onFinish.
  m_IsMoving = false;
  m_IsDirect = true;
  m_IsStart = true;
}

void MainCharacterAnimation::StopDirect() {
  if (!m_IsDirect) return;
  m_IsDirect = false;
  SendStopReport();
}

void MainCharacterAnimation::Stop() {
  CharacterAnimation::Stop();
  SendStopReport();
}

bool MainCharacterAnimation::Verify(engine::Vector3 point) const { return !onVerify || onVerify(point); }

void MainCharacterAnimation::Update() {
  if (m_IsMoving) {
    const int64_t now = Util::GetTime();
    // Without this starting frame, the first dt would span all the time since the previous move.
    if (m_IsStart) {
      m_IsStart = false;
      m_LastTime = now;
      SendStepReport();
      return;
    }
    const float dt = static_cast<float>(static_cast<double>(now - m_LastTime) * 0.001);
    m_LastTime = now;
    UpdateFrame(dt);
    m_NextTick += dt;
    if (Tick <= m_NextTick) SendStepReport();
  } else if (m_IsDirect) {
    const int64_t now = Util::GetTime();
    if (m_IsStart) {
      m_IsStart = false;
      m_LastTime = now;
      SendFreeStepReport();
      return;
    }
    const float dt = static_cast<float>(static_cast<double>(now - m_LastTime) * 0.001);
    m_LastTime = now;
    const engine::Vector3 a = Position() + m_MoveSpeed * dt;
    // Tests two opposite corners: for a = (2.5, 3) these are (2.5, 3) and (3.3, 3.8).
    if (Verify(a) && Verify(a + m_Offset)) {
      set_Position(a);
    } else if (m_IsDirect) {
      m_IsDirect = false;
      SendStopReport();
    }
    m_NextTick += dt;
    if (m_IsDirect && Tick <= m_NextTick) SendFreeStepReport();
  } else {
    return;
  }
  if (onUpdate) onUpdate.Call();
}

void MainCharacterAnimation::SendStepReport() {
  const engine::Vector3 p = Position();
  const float ahead = Tick + 0.5f;
  // With Tick 0.5 the look-ahead is 1 s: from (1, 1) at velocity (2, 0) the next position is (3,
  // 1), or the move's target when m_MoveTime is 1 or less.
  const engine::Vector3 next = m_MoveTime > ahead ? p + m_MoveSpeed * ahead : m_MoveTarget;
  if (onNextStep) onNextStep.Call(p, next, static_cast<double>(m_LastTime), kPathStep);
  m_NextTick = 0;
}

void MainCharacterAnimation::SendFreeStepReport() {
  const engine::Vector3 p = Position();
  if (onNextStep) onNextStep.Call(p, p, static_cast<double>(m_LastTime), kFreeStep);
  m_NextTick = 0;
}

void MainCharacterAnimation::SendStopReport() {
  if (onStopStep) onStopStep.Call(static_cast<int>(Direction()), Position(), Util::GetTimestamp());
  m_NextTick = 0;
}

// An object named "door_12_a" reports "door" and "12"; later pieces are dropped, and a name
// without "_" reports nothing.
void MainCharacterAnimation::ReportTrigger(const luab::LuaFunction& handler, engine::Collider2D* other) {
  if (!other || !other->sceneObject()) return;
  const std::string& name = other->sceneObject()->name();
  const size_t cut = name.find('_');
  if (cut == std::string::npos) return;
  const std::string_view rest = std::string_view(name).substr(cut + 1);
  const std::string first = name.substr(0, cut);
  const std::string second(rest.substr(0, rest.find('_')));
  if (handler) handler.Call(first, second);
}

void MainCharacterAnimation::OnTriggerEnter2D(engine::Collider2D* other) {
  // The base call runs first, so the collider is read back through a Ref, and ReportTrigger
  // ignores a null.
  engine::Ref<engine::Collider2D> keep(other);
  CharacterAnimation::OnTriggerEnter2D(other);
  ReportTrigger(onEnterTrigger, keep.Get());
}

void MainCharacterAnimation::OnTriggerExit2D(engine::Collider2D* other) {
  engine::Ref<engine::Collider2D> keep(other);
  CharacterAnimation::OnTriggerExit2D(other);
  ReportTrigger(onExitTrigger, keep.Get());
}

}  // namespace host
