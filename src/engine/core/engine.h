// The engine: owns the object tree, runs the frame and hands out time, the application's
// values and input. One engine exists at a time (Engine::Get()); tests make their own with a
// manual clock and step frames with exact deltas.
//
// One Step, in order:
//   Input (events, finished web requests, native messages, pointer dispatch) -> Start of components not yet started -> Update
//   -> due repeating invokes -> due routines -> LateUpdate -> Triggers -> Ui (mesh rebuild,
//   immediate GUI) -> end-of-frame routines -> deferred destruction -> pending scene load
//   and the scene-loaded event.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace engine {

class Prefs;
class StreamingAssets;

struct Time {
  float deltaTime = 0;          // scaled
  float unscaledDeltaTime = 0;
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;
  float timeScale = 1;
  int64_t frameCount = 0;
};

// Places in the frame where systems outside the core plug their work in.
enum class FrameStage { Input, AfterUpdate, Triggers, Ui, EndOfFrame };

struct EngineOptions {
  Clock* clock = nullptr;          // required; not owned
  WallClock* wallClock = nullptr;  // null: real wall clock
  std::string persistentDataPath;
  std::string streamingAssetsPath;
  std::string identifier = "com.host.game";
};

namespace detail {
struct RoutineRunner {
  uint64_t id = 0;
  Ref<Behaviour> owner;
  Routine::Handle root;
  std::coroutine_handle<> current;
  WaitKind kind = WaitKind::None;
  double deadline = 0;
  int64_t waitFrame = 0;
  std::function<bool()> condition;
  bool finished = false;
  bool running = false;
  bool stopRequested = false;
};
}  // namespace detail

class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine. Calling it with none is a programming error.
  static Engine& Get() {
    if (!sCurrent) NoEngineRunning();
    return *sCurrent;
  }
  static Engine* TryGet() { return sCurrent; }

  // One frame, with the delta read from the clock.
  void Step();
  // Advances a manual clock by dt and steps one frame (tests and fixed-rate runners).
  void StepFor(double dt);
  void StepFrames(int frames, double dt);

  const Time& time() const { return mTime; }
  void set_timeScale(float scale) { mTime.timeScale = scale; }
  double realtimeSinceStartup() const;
  const Clock& clock() const { return *mClock; }
  ManualClock* manualClock() const { return dynamic_cast<ManualClock*>(mClock); }
  const WallClock& wallClock() const { return *mWallClock; }

  Application& app() { return mApp; }
  Input& input() { return mInput; }
  Prefs& prefs();
  StreamingAssets& streamingAssets();

  // Object tree.
  std::vector<SceneObject*> RootObjects() const;
  // First root-down match of a "/"-separated path ("Canvas/Panel") or of a plain name anywhere.
  SceneObject* Find(std::string_view path) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  void KeepAcrossLoads(SceneObject* object);

  // Destroy at the end of the frame; DestroyImmediate at once. Both accept null.
  void Destroy(Object* object);
  void DestroyImmediate(Object* object);

  // Scenes: a build list of scene files, loaded by index at the end of the frame.
  void SetBuildList(std::vector<std::string> scenePaths);
  int sceneCount() const { return static_cast<int>(mBuildList.size()); }
  void LoadScene(int index);
  // Loads at once (start-up of a runner, before the first frame).
  bool LoadSceneNow(int index);
  int activeScene() const { return mActiveScene; }
  int AddSceneLoadedListener(std::function<void(int)> listener);
  void RemoveSceneLoadedListener(int id);

  int AddStageHook(FrameStage stage, std::function<void()> hook);
  void RemoveStageHook(int id);

  // Application pause and resume reach every behaviour.
  void SetApplicationPaused(bool paused);

  // Routines and invokes (called through Behaviour).
  RoutineId StartRoutine(Behaviour* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Behaviour* owner);
  InvokeId AddInvoke(Behaviour* owner, std::function<void()> fn, float delay, float rate);
  void CancelInvoke(InvokeId id);
  void CancelInvokesOf(const Behaviour* owner);
  size_t runningRoutineCount() const;

  // Lifecycle plumbing used by SceneObject.
  void RegisterObject(std::unique_ptr<SceneObject> object);
  void OnBehaviourActiveChanged(Behaviour* behaviour, bool active);
  void QueueStart(Behaviour* behaviour);

  // Runs a lifecycle step, logging an escaping exception as an error; the engine goes on.
  template <class F>
  static void Guard(const Object* target, const char* step, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      ReportStepError(target, step, e.what());
    } catch (...) {
      ReportStepError(target, step, "unknown exception");
    }
  }
  static void ReportStepError(const Object* target, const char* step, const char* what);

 private:
  struct Invoke {
    InvokeId id;
    Ref<Behaviour> owner;
    std::function<void()> fn;
    double due;
    float rate;
    bool cancelled = false;
  };
  struct Hook {
    int id;
    FrameStage stage;
    std::function<void()> fn;
  };

  [[noreturn]] static void NoEngineRunning();
  void RunHooks(FrameStage stage);
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunInvokes();
  void RunRoutines(bool endOfFrame);
  void ResumeRunner(detail::RoutineRunner& runner);
  void FlushDestroyQueue();
  void DoPendingSceneLoad();
  void DestroySceneObjectNow(SceneObject* object);
  void DestroyComponentNow(Component* component);
  void ReleaseSceneObject(SceneObject* object);

  Clock* mClock;
  std::unique_ptr<RealWallClock> mOwnWallClock;
  WallClock* mWallClock;
  double mStartSeconds = 0;
  double mLastSeconds = 0;
  Time mTime;
  Application mApp;
  Input mInput;
  std::unique_ptr<Prefs> mPrefs;
  std::unique_ptr<StreamingAssets> mStreamingAssets;

  std::vector<std::unique_ptr<SceneObject>> mObjects;
  // Active behaviours that update (and late-update); entries go null when they leave.
  std::vector<Behaviour*> mUpdateList;
  std::vector<Behaviour*> mLateList;
  bool mUpdateListDirty = false;
  bool mLateListDirty = false;
  std::vector<Ref<Behaviour>> mStartQueue;
  std::vector<Ref<Object>> mDestroyQueue;

  std::vector<std::unique_ptr<detail::RoutineRunner>> mRunners;
  uint64_t mNextRoutineId = 1;
  std::vector<Invoke> mInvokes;
  uint64_t mNextInvokeId = 1;

  std::vector<Hook> mHooks;
  int mNextHookId = 1;

  std::vector<std::string> mBuildList;
  int mActiveScene = -1;
  int mPendingScene = -1;
  std::vector<std::pair<int, std::function<void(int)>>> mSceneLoadedListeners;
  int mNextListenerId = 1;
  bool mShuttingDown = false;

  static inline Engine* sCurrent = nullptr;
};

// Shorthands for the running engine.
inline void Destroy(Object* object) { Engine::Get().Destroy(object); }
inline void DestroyImmediate(Object* object) { Engine::Get().DestroyImmediate(object); }

}  // namespace engine
