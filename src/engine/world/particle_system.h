// A particle system as the game sees it: something to play, stop, clear and scale, whose
// particles are counted rather than drawn. Time runs with the engine (scaled, or unscaled
// when asked) times the simulation speed. A cycle waits startDelay, then emits for
// `duration` seconds; a looping system starts the next cycle at once, a non-looping one
// stops emitting and stops playing, and the particles it emitted live out their lifetime.
//
// With playOnAwake the system plays each time it is enabled; disabling it stops and clears
// it. The system adds a ParticleSystemRenderer to its object when there is none.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class ParticleSystemRenderer;

class ParticleSystem : public Behaviour {
 public:
  // How the transform's scale reaches the particles' size.
  enum class ScalingMode { Hierarchy, Local, Shape };
  enum class StopBehavior { StopEmittingAndClear, StopEmitting };

  struct MainModule {
    float duration = 5;
    bool loop = true;
    float startDelay = 0;
    float startLifetime = 5;
    float startSize = 1;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ScalingMode scalingMode = ScalingMode::Local;
  };

  const char* TypeName() const override { return "ParticleSystem"; }

  MainModule& main() { return mMain; }
  const MainModule& main() const { return mMain; }
  MainModule mainModule() const { return mMain; }
  void set_mainModule(MainModule main) { mMain = main; }
  // Particles emitted per second while a cycle emits.
  float rateOverTime() const { return mRateOverTime; }
  void set_rateOverTime(float rate) { mRateOverTime = rate; }

  ParticleSystemRenderer* renderer() const;

  // Starts a cycle (resumes when paused; nothing when already playing). With children,
  // every particle system under this object does the same.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  // Removes the living particles.
  void Clear(bool withChildren = true);

  bool isPlaying() const { return mPlaying && !mPaused; }
  bool isPaused() const { return mPaused; }
  bool isStopped() const { return !mPlaying && !mPaused; }
  bool isEmitting() const;
  // Playing, or particles still alive.
  bool IsAlive() const { return isPlaying() || !mParticles.empty(); }
  int particleCount() const { return static_cast<int>(mParticles.size()); }
  // Seconds into the current cycle, start delay included.
  float time() const { return mTime; }

  // A new particle's size in the world: startSize times the scale chosen by scalingMode.
  Vector3 startSizeInWorld() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  template <class F>
  void ForEachSystem(bool withChildren, F&& f);
  void Emit(int count);

  MainModule mMain;
  float mRateOverTime = 10;
  bool mPlaying = false;
  bool mPaused = false;
  float mTime = 0;
  float mEmitCarry = 0;
  std::vector<float> mParticles;  // seconds each living particle has left
};

}  // namespace engine
