// The player's own character. It walks path points (MoveTo) or moves freely in a
// direction (MoveDirect), timed by the wall clock (Util::GetTime) so that its motion and
// reports match other players' clocks. It reports its steps (onNextStep) every Tick
// seconds and its stops (onStopStep) to scripts, lets the scene controller veto free
// moves into blocked cells (onVerify, checked at the position and at the far corner of
// its footprint), and reports entered and left trigger areas named "A_B" as A and B.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/math.h"
#include "lua/bridge/lua_function.h"
#include "scene/character_animation.h"

namespace host {

class MainCharacterAnimation : public CharacterAnimation {
 public:
  // Kinds of step report.
  static constexpr int kPathStep = 0;
  static constexpr int kFreeStep = 1;

  const char* TypeName() const override { return "MainCharacterAnimation"; }

  // (position, next position, time in ms, kind)
  luab::LuaFunction onNextStep;
  // (direction, position, time in ms)
  luab::LuaFunction onStopStep;
  // (first piece, second piece) of a trigger's object name split at "_".
  luab::LuaFunction onEnterTrigger;
  luab::LuaFunction onExitTrigger;
  // May the character stand at this point? Set by the scene controller; unset allows all.
  std::function<bool(engine::Vector3)> onVerify;
  luab::LuaFunction onUpdate;
  // Seconds between two step reports.
  float Tick = 0.5f;

  engine::Vector3 Position() const override { return m_Position; }
  void set_Position(engine::Vector3 position) override;

  void MoveTo(engine::Vector3 target, float speed) override;
  // A free move at dir × speed (dir as given, not normalised); ends any path move.
  void MoveDirect(engine::Vector3 dir, float speed);
  // Ends a free move with a stop report; nothing when none runs.
  void StopDirect();
  // The base stop, then a stop report.
  void Stop() override;

  bool isDirect() const { return m_IsDirect; }
  engine::Vector3 offset() const { return m_Offset; }

  struct Fields;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SendStepReport();
  void SendFreeStepReport();
  void SendStopReport();
  bool Verify(engine::Vector3 point) const;
  static void ReportTrigger(const luab::LuaFunction& handler, engine::Collider2D* other);

  engine::Vector3 m_Offset{0.8f, 0.8f, 0};
  float m_NextTick = 0;
  bool m_IsStart = false;
  bool m_IsDirect = false;
  engine::Vector3 m_Position;
  int64_t m_LastTime = 0;
};

}  // namespace host
