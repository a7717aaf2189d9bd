// A character on the map: shows the frames of its facing through a sprite-renderer frame
// animation, moves in a straight line to a target at a given speed (unscaled time),
// turns toward the direction of motion, reports the end of each move through onFinish,
// and turns half transparent while it stands inside a trigger collider named "trigger".
//
// The main character and the players derive from it and override the frame step, the
// move end, the position and the moves.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/trigger_handler_2d.h"
#include "scene/character_data.h"
#include "scene/status.h"
#include "ui/ui_sprite_render_animation.h"

namespace host {

class CharacterAnimation : public engine::Behaviour, public engine::ITriggerHandler2D {
 public:
  // The name of the collider objects that make a character half transparent.
  static constexpr const char* kTriggerName = "trigger";

  const char* TypeName() const override { return "CharacterAnimation"; }

  engine::Ref<UISpriteRenderAnimation> anim;
  engine::Ref<engine::SpriteRenderer> shadow;
  engine::Ref<CharacterData> character;
  Status status = Status::None;
  // Called at the end of every move (a script function or the scene controller's step).
  std::function<void()> onFinish;

  // Stores data; when set, shows its row 0 and faces Down.
  void InitData(CharacterData* data);
  static Status CalculateStatus(engine::Vector3 dir);
  // Shows the frames of val when it differs from the current facing.
  void SetStatus(Status val);
  Status Direction() const { return status; }
  void set_Direction(Status val) { SetStatus(val); }
  virtual engine::Vector3 Position() const;
  virtual void set_Position(engine::Vector3 position);
  bool IsMoving() const { return m_IsMoving; }
  // Alpha of the character and its shadow (their red, green and blue kept).
  void SetAlpha(float val);
  // A 0.6 s blink of the character's renderer, which then takes the shadow's colour.
  void Fade();

  virtual void MoveTo(engine::Vector3 target, float speed);
  // Stands still where it is; no end is reported.
  virtual void Stop();

  engine::Vector3 moveSpeed() const { return m_MoveSpeed; }
  engine::Vector3 moveTarget() const { return m_MoveTarget; }
  float moveTime() const { return m_MoveTime; }

  struct Fields;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 protected:
  void Awake() override;
  void Update() override;
  // One step of the move by dt seconds; the overshoot of the arriving step is dropped.
  virtual void UpdateFrame(float dt);
  virtual void FinishMove();
  // Shows the frames of row dir, keeping the current frames when there is no such row.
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
