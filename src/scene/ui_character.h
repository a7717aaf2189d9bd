// A walking character inside the user interface, drawn through a UI image frame
// animation: the facings and straight-line moves of the map characters (unscaled time),
// without triggers or shadow. The time a move overshoots on its last frame is carried
// into the next move, so chained moves keep their total duration.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "scene/character_data.h"
#include "scene/status.h"
#include "ui/ui_sprite_animation.h"

namespace host {

class UICharacter : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UICharacter"; }

  engine::Ref<UISpriteAnimation> anim;
  engine::Ref<CharacterData> character;
  Status status = Status::Down;
  std::function<void()> onFinish;

  // Stores data; when set, shows the row of the current facing.
  void InitData(CharacterData* data);
  static Status CalculateStatus(engine::Vector3 dir);
  void SetStatus(Status val);
  Status Direction() const { return status; }
  void set_Direction(Status val) { SetStatus(val); }
  bool IsMoving() const { return m_IsMoving; }

  virtual void MoveTo(engine::Vector3 target, float Speed);
  virtual void Stop();

  float smoothTime() const { return m_SmoothTime; }

  struct Fields;

 protected:
  void Awake() override;
  void Update() override;
  virtual void UpdateFrame(float dt);
  virtual void FinishMove();

 private:
  bool ShowRow(Status dir);

  engine::Ref<engine::Transform> m_Trans;
  engine::Vector3 m_MoveSpeed;
  engine::Vector3 m_MoveTarget;
  float m_SmoothTime = 0;
  float m_MoveTime = 0;
  bool m_IsMoving = false;
  bool m_IsInit = false;
};

}  // namespace host
