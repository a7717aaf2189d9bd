/*
 * Simulates particles as a list of remaining lifetimes, without positions. Play, Stop and Pause
 * only set flags and clocks, for one system or its whole subtree; Update does the work each frame.
 * It ages the living particles first, then emits for the part of the step that falls inside the
 * cycle, and last advances or wraps the cycle time. A paused system skips all of this, while a
 * stopped one still ages what it has left.
 */
#include "engine/world/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/world/particle_system_renderer.h"

namespace engine {

template <>
struct FieldCodec<ParticleSystem::MainModule> {
  static void Read(const Json& j, ParticleSystem::MainModule& m, LoadContext&) {
    // A key absent from the JSON keeps the value the module already has.
    m.duration = j.value("duration", m.duration);
    m.loop = j.value("loop", m.loop);
    m.startDelay = j.value("startDelay", m.startDelay);
    m.startLifetime = j.value("startLifetime", m.startLifetime);
    m.startSize = j.value("startSize", m.startSize);
    m.simulationSpeed = j.value("simulationSpeed", m.simulationSpeed);
    m.useUnscaledTime = j.value("useUnscaledTime", m.useUnscaledTime);
    m.playOnAwake = j.value("playOnAwake", m.playOnAwake);
    m.maxParticles = j.value("maxParticles", m.maxParticles);
    m.scalingMode = static_cast<ParticleSystem::ScalingMode>(j.value("scalingMode", static_cast<int>(m.scalingMode)));
  }
  static Json Write(const ParticleSystem::MainModule& m, const SaveContext&) {
    return {{"duration", m.duration},
            {"loop", m.loop},
            {"startDelay", m.startDelay},
            {"startLifetime", m.startLifetime},
            {"startSize", m.startSize},
            {"simulationSpeed", m.simulationSpeed},
            {"useUnscaledTime", m.useUnscaledTime},
            {"playOnAwake", m.playOnAwake},
            {"maxParticles", m.maxParticles},
            {"scalingMode", static_cast<int>(m.scalingMode)}};
  }
};

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
  if (!withChildren || !sceneObject()) {
    f(*this);
    return;
  }
  for (ParticleSystem* ps : sceneObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

ParticleSystemRenderer* ParticleSystem::renderer() const {
  return sceneObject() ? sceneObject()->GetComponent<ParticleSystemRenderer>() : nullptr;
}

void ParticleSystem::Awake() {
  if (!renderer()) sceneObject()->AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::OnEnable() {
  if (mMain.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, StopBehavior::StopEmittingAndClear); }

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& ps) {
    // Resuming keeps the cycle time and the emission carry. A system paused after its cycle had
    // ended only lets its particles age again; no new cycle starts.
    if (ps.mPaused) {
      ps.mPaused = false;
      return;
    }
    if (ps.mPlaying) return;
    ps.mPlaying = true;
    ps.mTime = 0;
    ps.mEmitCarry = 0;
  });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  ForEachSystem(withChildren, [behavior](ParticleSystem& ps) {
    ps.mPlaying = false;
    ps.mPaused = false;
    ps.mTime = 0;
    ps.mEmitCarry = 0;
    if (behavior == StopBehavior::StopEmittingAndClear) ps.mParticles.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& ps) {
    // A system that has stopped can still be paused while particles live, which freezes them.
    if (ps.mPlaying || !ps.mParticles.empty()) ps.mPaused = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& ps) { ps.mParticles.clear(); });
}

bool ParticleSystem::isEmitting() const {
  // The start is inclusive and the end exclusive: delay 1 and duration 5 emit from 1 up to but not
  // at 6.
  return isPlaying() && mTime >= mMain.startDelay && (mMain.loop || mTime < mMain.startDelay + mMain.duration);
}

Vector3 ParticleSystem::startSizeInWorld() const {
  Vector3 size{mMain.startSize, mMain.startSize, mMain.startSize};
  switch (mMain.scalingMode) {
    case ScalingMode::Hierarchy: return Scale(size, transform()->lossyScale());
    case ScalingMode::Local: return Scale(size, transform()->localScale());
    case ScalingMode::Shape: return size;
  }
  // A loaded number that matches no enumerator ends up here and leaves the size unscaled.
  return size;
}

void ParticleSystem::Emit(int count) {
  // Stays at 0 when maxParticles was lowered below the number already alive.
  int room = std::max(0, mMain.maxParticles - particleCount());
  count = std::min(count, room);
  if (count > 0 && mMain.startLifetime > 0) mParticles.insert(mParticles.end(), static_cast<size_t>(count), mMain.startLifetime);
}

void ParticleSystem::Update() {
  if (mPaused) return;
  const Time& time = Engine::Get().time();
  float dt = (mMain.useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime) * mMain.simulationSpeed;
  if (dt <= 0) return;

  // Ageing comes before emission, so new particles keep their full lifetime, and before the
  // mPlaying check, so leftovers die out after a stop.
  for (float& left : mParticles) left -= dt;
  std::erase_if(mParticles, [](float left) { return left <= 0; });
  if (!mPlaying) return;

  // Seconds of this step that fall inside the emitting part of the cycle.
  const float start = mMain.startDelay;
  const float end = mMain.loop ? INFINITY : start + mMain.duration;
  // With delay 1, a step from 0.9 to 1.1 emits for 0.1 seconds only.
  float from = std::max(mTime, start), to = std::min(mTime + dt, end);
  if (to > from) {
    // Fractions carry over between steps: at rate 10 and steps of 0.016 each adds 0.16, so the
    // seventh reaches 1.12, emits one particle and keeps 0.12.
    mEmitCarry += (to - from) * mRateOverTime;
    int whole = static_cast<int>(std::floor(mEmitCarry));
    mEmitCarry -= static_cast<float>(whole);
    // The carry is already reduced, so particles refused for lack of room are not made up later.
    Emit(whole);
  }
  mTime += dt;
  if (mTime < start + mMain.duration) return;
  if (mMain.loop && mMain.duration > 0) {
    // Wrapping relative to start leaves the delay out of later cycles: delay 1, duration 5 and
    // time 6.5 give 1.5.
    mTime = start + std::fmod(mTime - start, mMain.duration);
  } else if (!mMain.loop) {
    mPlaying = false;
    mTime = 0;
    mEmitCarry = 0;
  }
}

HOST_REGISTER_COMPONENT(ParticleSystem, "ParticleSystem",
                        .Property("main", &ParticleSystem::mainModule, &ParticleSystem::set_mainModule)
                            .Property("rateOverTime", &ParticleSystem::rateOverTime, &ParticleSystem::set_rateOverTime));

}  // namespace engine
