/*
 * Drives a frame-based object runtime: Step reads the clock, then runs input, starts, updates,
 * invokes, routines and hooks in a fixed order, and ends with deferred destruction and a scene
 * load. Behaviours enter the update lists through QueueStart, RunStarts and
 * OnBehaviourActiveChanged, and leave them by having their slot nulled. User code runs inside
 * these loops and may change the same containers, so the loops work on snapshots, indices or
 * handles and put removal off until the pass is over. Destroy marks and queues; DestroyImmediate
 * does the teardown for both.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_loader.h"
#include "engine/core/streaming_assets.h"
#include "engine/io/native_layer.h"
#include "engine/io/web_request_pump.h"

namespace engine {

namespace {
// Limits how often one invoke can fire in one frame. A repeating invoke still behind after 1000
// calls keeps its old due time and goes on catching up next frame.
constexpr int kMaxInvokeCatchUp = 1000;
// Absorbs rounding in summed deltas: ten steps of 0.1 add up to 0.9999999999999999, which must
// still count as reaching a deadline of 1.0.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

// The clock is borrowed and must outlive the engine. sCurrent is set last, so a constructor that
// throws leaves no dangling current engine.
Engine::Engine(EngineOptions options) : mClock(options.clock) {
  if (!mClock) throw std::invalid_argument("Engine needs a clock");
  if (sCurrent) throw std::logic_error("only one Engine may exist at a time");
  if (options.wallClock) {
    mWallClock = options.wallClock;
  } else {
    mOwnWallClock = std::make_unique<RealWallClock>();
    mWallClock = mOwnWallClock.get();
  }
  mApp.persistentDataPath = options.persistentDataPath;
  mApp.streamingAssetsPath = options.streamingAssetsPath;
  mApp.identifier = options.identifier;
  // Both start equal, so the first Step measures only the time since construction.
  mStartSeconds = mLastSeconds = mClock->NowSeconds();
  sCurrent = this;
}

Engine::~Engine() {
  // Set first so that StartRoutine refuses routines which OnDisable or OnDestroy try to start
  // during teardown.
  mShuttingDown = true;
  // Coroutine frames go before the objects, since their locals may refer to behaviours.
  for (auto& r : mRunners)
    if (r->root) {
      r->root.destroy();
      r->root = nullptr;
    }
  mRunners.clear();
  mInvokes.clear();
  // Going through DestroyImmediate lets components still get OnDisable and OnDestroy; clearing
  // mObjects alone would skip both callbacks.
  for (SceneObject* root : RootObjects()) DestroyImmediate(root);
  mObjects.clear();
  mHooks.clear();
  // Cleared last because the callbacks above may still reach the engine through Get().
  sCurrent = nullptr;
}

void Engine::NoEngineRunning() {
  assert(false && "no Engine is running");
  throw std::logic_error("no Engine is running");
}

// Builds messages such as "Exception in Door on Gate.Update: bad index" for a Door component on
// the object Gate. A null target is reported as "engine".
void Engine::ReportStepError(const Object* target, const char* step, const char* what) {
  std::string where = target ? target->TypeName() : "engine";
  if (auto* c = dynamic_cast<const Component*>(target); c && c->sceneObject())
    where += " on " + c->sceneObject()->name();
  Log::Error("Exception in " + where + "." + step + ": " + what);
}

double Engine::realtimeSinceStartup() const { return mClock->NowSeconds() - mStartSeconds; }

Prefs& Engine::prefs() {
  // Created on first use, so the path is the one mApp holds at that moment; changing it later does
  // not move the open Prefs.
  if (!mPrefs) mPrefs = std::make_unique<Prefs>(mApp.persistentDataPath + "/prefs.json");
  return *mPrefs;
}

StreamingAssets& Engine::streamingAssets() {
  if (!mStreamingAssets) mStreamingAssets = std::make_unique<StreamingAssets>();
  return *mStreamingAssets;
}

// ---------------------------------------------------------------- frame

void Engine::StepFor(double dt) {
  ManualClock* manual = manualClock();
  if (!manual) throw std::logic_error("StepFor needs a manual clock");
  manual->Advance(dt);
  Step();
}

void Engine::StepFrames(int frames, double dt) {
  for (int i = 0; i < frames; ++i) StepFor(dt);
}

void Engine::Step() {
  double now = mClock->NowSeconds();
  // A clock that steps backwards gives a delta of 0 rather than a negative one, so time and
  // unscaled deltas do not run in reverse.
  double unscaled = std::max(0.0, now - mLastSeconds);
  mLastSeconds = now;
  mTime.frameCount += 1;
  mTime.unscaledDeltaTime = static_cast<float>(unscaled);
  mTime.unscaledTime = now - mStartSeconds;
  // With timeScale 0 scaled time stands still, and so do invokes and ScaledTime waits, while
  // RealTime waits go on. With timeScale 0.5 a real delta of 0.02 adds 0.01 to time.
  double scaled = unscaled * mTime.timeScale;
  mTime.deltaTime = static_cast<float>(scaled);
  mTime.time += scaled;

  mInput.BeginFrame();
  WebRequestPump::Instance().Update();
  NativeMessages::Deliver();
  RunHooks(FrameStage::Input);
  RunStarts();
  RunUpdates();
  RunHooks(FrameStage::AfterUpdate);
  RunInvokes();
  RunRoutines(false);
  RunLateUpdates();
  RunHooks(FrameStage::Triggers);
  RunHooks(FrameStage::Ui);
  RunRoutines(true);
  RunHooks(FrameStage::EndOfFrame);
  FlushDestroyQueue();
  DoPendingSceneLoad();
}

void Engine::RunHooks(FrameStage stage) {
  // Hooks may add or remove hooks; walk by id over a snapshot.
  if (std::none_of(mHooks.begin(), mHooks.end(), [stage](const Hook& h) { return h.stage == stage; })) return;
  // A hook added during the walk first runs the next time its stage comes round; one removed by an
  // earlier hook is no longer found by id and is skipped.
  std::vector<int> ids;
  for (auto& h : mHooks)
    if (h.stage == stage) ids.push_back(h.id);
  for (int id : ids) {
    auto it = std::find_if(mHooks.begin(), mHooks.end(), [id](auto& h) { return h.id == id; });
    if (it == mHooks.end()) continue;
    auto fn = it->fn;  // the hook may remove itself
    Guard(nullptr, "frame hook", fn);
  }
}

void Engine::QueueStart(Behaviour* b) {
  if (b->mStartQueued || b->mStarted) return;
  b->mStartQueued = true;
  mStartQueue.emplace_back(b);
}

void Engine::RunStarts() {
  // Starts may enable further behaviours; they start in this same pass.
  for (int guard = 0; guard < 64 && !mStartQueue.empty(); ++guard) {
    // Taking the queue out lets Start add new entries without disturbing this loop. The next round
    // picks them up, for at most 64 rounds; whatever remains waits for the next frame.
    auto queue = std::move(mStartQueue);
    mStartQueue.clear();
    for (auto& ref : queue) {
      Behaviour* b = ref.Get();
      if (!b) continue;
      // Cleared before the checks, so a behaviour that is inactive now can be queued again when it
      // is next enabled.
      b->mStartQueued = false;
      if (b->mStarted || !b->mActiveAndEnabled || b->IsDestroyRequested()) continue;
      // Set before the call, so a Start that throws or queues itself again is not repeated.
      b->mStarted = true;
      Guard(b, "Start", [b] { b->Start(); });
      // The behaviour could not join the update lists before it had started. Joining here gives it
      // its first Update in this same frame.
      if (b->mActiveAndEnabled) OnBehaviourActiveChanged(b, true);
    }
  }
}

// The per-frame lists hold started, active behaviours not marked for destruction, so the
// frame's loops touch nothing but the call itself.
void Engine::OnBehaviourActiveChanged(Behaviour* b, bool active) {
  // Safe to call repeatedly with the same state: a slot of -1 means not listed, and the slot
  // checks prevent double entries.
  const bool updates = active && b->mStarted && !b->IsDestroyRequested();
  if (updates && !b->mSkipUpdate) {
    if (b->mUpdateSlot < 0) {
      b->mUpdateSlot = static_cast<int32_t>(mUpdateList.size());
      mUpdateList.push_back(b);
    }
  } else if (b->mUpdateSlot >= 0) {
    // Nulled instead of erased, because a pass may be walking the list by index. If B of [A, B, C]
    // leaves during A's Update, the loop skips slot 1, and Compact later gives A slot 0 and C slot
    // 1.
    mUpdateList[static_cast<size_t>(b->mUpdateSlot)] = nullptr;
    b->mUpdateSlot = -1;
    mUpdateListDirty = true;
  }
  if (updates && !b->mSkipLateUpdate) {
    if (b->mLateSlot < 0) {
      b->mLateSlot = static_cast<int32_t>(mLateList.size());
      mLateList.push_back(b);
    }
  } else if (b->mLateSlot >= 0) {
    mLateList[static_cast<size_t>(b->mLateSlot)] = nullptr;
    b->mLateSlot = -1;
    mLateListDirty = true;
  }
}

namespace {
// Drops the null entries and renumbers the slots kept in the behaviours.
void Compact(std::vector<Behaviour*>& list, int32_t Behaviour::*slot, bool& dirty) {
  // Must not run while its list is being walked, as it shifts entries and changes slots.
  if (!dirty) return;
  std::erase(list, nullptr);
  for (size_t i = 0; i < list.size(); ++i) list[i]->*slot = static_cast<int32_t>(i);
  dirty = false;
}
}  // namespace

void Engine::RunUpdates() {
  // Behaviours enabled during the pass wait for the next frame.
  const size_t count = mUpdateList.size();
  for (size_t i = 0; i < count; ++i) {
    if (Behaviour* b = mUpdateList[i]) Guard(b, "Update", [b] { b->Update(); });
  }
  Compact(mUpdateList, &Behaviour::mUpdateSlot, mUpdateListDirty);
}

void Engine::RunLateUpdates() {
  const size_t count = mLateList.size();
  for (size_t i = 0; i < count; ++i) {
    if (Behaviour* b = mLateList[i]) Guard(b, "LateUpdate", [b] { b->LateUpdate(); });
  }
  Compact(mLateList, &Behaviour::mLateSlot, mLateListDirty);
}

// ---------------------------------------------------------------- invokes

InvokeId Engine::AddInvoke(Behaviour* owner, std::function<void()> fn, float delay, float rate) {
  InvokeId id = mNextInvokeId++;
  // A negative delay counts as 0. The due time is on the scaled clock, and an invoke added while
  // RunInvokes is walking waits for the next frame even if already due.
  mInvokes.push_back({id, Ref<Behaviour>(owner), std::move(fn), mTime.time + std::max(0.0f, delay), rate});
  return id;
}

void Engine::CancelInvoke(InvokeId id) {
  // Only marks the entry. RunInvokes may be in the middle of the vector, so it does the erasing
  // itself once its loop is done.
  for (auto& inv : mInvokes)
    if (inv.id == id) inv.cancelled = true;
}

void Engine::CancelInvokesOf(const Behaviour* owner) {
  for (auto& inv : mInvokes)
    if (inv.owner.Get() == owner) inv.cancelled = true;
}

void Engine::RunInvokes() {
  const size_t count = mInvokes.size();
  for (size_t i = 0; i < count; ++i) {
    // Fires once for each period passed. With due 1.0, rate 0.5 and time 2.1 it runs for 1.0, 1.5
    // and 2.0, and leaves due at 2.5.
    for (int n = 0; n < kMaxInvokeCatchUp; ++n) {
      Invoke& inv = mInvokes[i];
      if (inv.cancelled || !inv.owner || mTime.time + kTimeEpsilon < inv.due) break;
      // Copied because the callback may add invokes and reallocate the vector, which would move
      // the function while it runs.
      auto fn = inv.fn;
      Behaviour* owner = inv.owner.Get();
      // The schedule is updated before the call, so it holds even if the callback throws. A rate
      // of 0 or less makes it a one-shot, cancelled here.
      if (inv.rate > 0)
        inv.due += inv.rate;
      else
        inv.cancelled = true;
      Guard(owner, "Invoke", fn);  // may push to mInvokes; re-read by index
      if (mInvokes[i].cancelled) break;
    }
  }
  std::erase_if(mInvokes, [](const Invoke& inv) { return inv.cancelled || !inv.owner; });
}

// ---------------------------------------------------------------- routines

RoutineId Engine::StartRoutine(Behaviour* owner, Routine routine) {
  // Ownership of the coroutine passes to this function, so a refused start has to destroy the
  // handle. An id of 0 means nothing was started; real ids begin at 1.
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  if (mShuttingDown || (owner && !owner->sceneObject()->activeInHierarchy())) {
    handle.destroy();
    Log::Warning(std::string("Routine not started: ") + (owner ? owner->TypeName() : "owner") + " is inactive");
    return 0;
  }
  auto runner = std::make_unique<detail::RoutineRunner>();
  runner->id = mNextRoutineId++;
  runner->owner = Ref<Behaviour>(owner);
  runner->root = handle;
  runner->current = handle;
  // Linked before the first resume, since the coroutine body already runs during ResumeRunner
  // below.
  handle.promise().runner = runner.get();
  detail::RoutineRunner* raw = runner.get();
  mRunners.push_back(std::move(runner));
  RoutineId id = raw->id;
  // Runs the routine at once up to its first suspension, so it may already have finished when the
  // caller receives the id.
  ResumeRunner(*raw);
  return id;
}

void Engine::ResumeRunner(detail::RoutineRunner& r) {
  // Forgets the wait that has just ended. A runner still at None after suspending is not resumed
  // by RunRoutines.
  r.kind = detail::WaitKind::None;
  r.running = true;
  r.current.resume();
  r.running = false;
  // A stop asked for from inside the routine takes effect here, once the coroutine is suspended
  // and its frame may be destroyed.
  if (r.stopRequested) r.finished = true;
  if (r.finished && r.root) {
    r.root.destroy();
    r.root = nullptr;
  }
}

void Engine::StopRoutine(RoutineId id) {
  for (auto& r : mRunners) {
    if (r->id != id || r->finished) continue;
    if (r->running) {
      // A coroutine that is executing cannot be destroyed, so the request is left for
      // ResumeRunner.
      r->stopRequested = true;
    } else {
      r->finished = true;
      if (r->root) r->root.destroy();
      r->root = nullptr;
    }
  }
}

void Engine::StopRoutinesOf(const Behaviour* owner) {
  for (auto& r : mRunners)
    if (!r->finished && r->owner.Get() == owner) StopRoutine(r->id);
}

size_t Engine::runningRoutineCount() const {
  return static_cast<size_t>(std::count_if(mRunners.begin(), mRunners.end(), [](auto& r) { return !r->finished; }));
}

void Engine::RunRoutines(bool endOfFrame) {
  // Routines started during the pass lie beyond count and wait for a later pass. The runners are
  // held by pointer, so a reference to one survives growth of the vector.
  const size_t count = mRunners.size();
  const int64_t frame = mTime.frameCount;
  for (size_t i = 0; i < count; ++i) {
    detail::RoutineRunner& r = *mRunners[i];
    if (r.finished || r.running) continue;
    if (!r.owner) {  // owner destroyed without a stop (should not happen, but never resume into it)
      StopRoutine(r.id);
      continue;
    }
    bool due = false;
    using detail::WaitKind;
    if (endOfFrame) {
      due = r.kind == WaitKind::EndOfFrame;
    } else if (frame > r.waitFrame) {
      switch (r.kind) {
        case WaitKind::NextFrame: due = true; break;
        case WaitKind::ScaledTime: due = mTime.time + kTimeEpsilon >= r.deadline; break;
        case WaitKind::RealTime: due = mTime.unscaledTime + kTimeEpsilon >= r.deadline; break;
        case WaitKind::Condition: {
          bool ok = false;
          // A condition that throws is logged and counts as not met, so it is tried again next
          // frame.
          Guard(r.owner.Get(), "routine condition", [&] { ok = r.condition(); });
          due = ok;
          break;
        }
        default: break;
      }
    }
    if (due) ResumeRunner(r);
  }
  std::erase_if(mRunners, [](auto& r) { return r->finished && !r->running; });
}

// ---------------------------------------------------------------- objects

void Engine::RegisterObject(std::unique_ptr<SceneObject> object) {
  // The slot lets ReleaseSceneObject find the entry without a search; it must be kept in step with
  // the object's position in mObjects.
  object->mEngineSlot = mObjects.size();
  mObjects.push_back(std::move(object));
}

std::vector<SceneObject*> Engine::RootObjects() const {
  std::vector<SceneObject*> out;
  for (auto& o : mObjects)
    if (!o->transform()->parent()) out.push_back(o.get());
  return out;
}

SceneObject* Engine::Find(std::string_view path) const {
  size_t slash = path.find('/');
  // "Canvas/Panel" gives the root name "Canvas" and leaves "Panel" for the transform search. Roots
  // sharing a name are tried in turn until one has an active match.
  std::string_view first = path.substr(0, slash);
  if (slash != std::string_view::npos) {
    for (SceneObject* root : RootObjects())
      if (root->name() == first && root->activeInHierarchy())
        if (Transform* t = root->transform()->Find(path.substr(slash + 1)); t && t->sceneObject()->activeInHierarchy())
          return t->sceneObject();
    return nullptr;
  }
  for (auto& o : mObjects)
    if (o->name() == path && o->activeInHierarchy() && !o->IsDestroyRequested()) return o.get();
  return nullptr;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
  for (auto& o : mObjects)
    if (o->tag() == tag && o->activeInHierarchy() && !o->IsDestroyRequested()) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : mObjects)
    if (o->tag() == tag && o->activeInHierarchy() && !o->IsDestroyRequested()) out.push_back(o.get());
  return out;
}

void Engine::KeepAcrossLoads(SceneObject* object) {
  if (!object) return;
  // LoadSceneNow reads the flag on roots only, so a child must become a root first or it would go
  // with its parent.
  if (object->transform()->parent()) object->transform()->SetParent(nullptr, true);
  object->mKeepAcrossLoads = true;
}

void Engine::Destroy(Object* object) {
  if (!object || object->IsDestroyRequested()) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("Destroying a transform is not allowed; destroy its scene object instead");
    return;
  }
  // Marks now and destroys at FlushDestroyQueue. The mark also makes a second Destroy a no-op, and
  // taking behaviours off the lists means no further Update or LateUpdate this frame.
  object->MarkDestroyRequested();
  if (auto* so = dynamic_cast<SceneObject*>(object)) {
    // Children count as destroyed from now on as well.
    std::vector<SceneObject*> stack{so};
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      o->MarkDestroyRequested();
      for (auto& c : o->mComponents) {
        c->MarkDestroyRequested();
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) OnBehaviourActiveChanged(b, false);
      }
      for (Transform* child : o->transform()->children()) stack.push_back(child->sceneObject());
    }
  }
  if (auto* b = dynamic_cast<Behaviour*>(object)) OnBehaviourActiveChanged(b, false);
  mDestroyQueue.emplace_back(object);
}

void Engine::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* so = dynamic_cast<SceneObject*>(object)) {
    DestroySceneObjectNow(so);
  } else if (dynamic_cast<Transform*>(object)) {
    Log::Error("Destroying a transform is not allowed; destroy its scene object instead");
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(c);
  } else if (DestroyAsset(object)) {
    // an asset of the store: gone, and every handle to it reads null
  } else {
    Log::Error(std::string("Cannot destroy an object of type ") + object->TypeName() + " here");
  }
}

void Engine::DestroyComponentNow(Component* c) {
  SceneObject* owner = c->sceneObject();
  c->MarkDestroyRequested();
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    // Both calls find their entries through the owner handle, so they must come before
    // DetachHandles.
    StopRoutinesOf(b);
    CancelInvokesOf(b);
    if (b->mActiveAndEnabled) {
      // Cleared before the callback, so a nested destroy does not call OnDisable twice.
      b->mActiveAndEnabled = false;
      OnBehaviourActiveChanged(b, false);
      Guard(b, "OnDisable", [b] { b->OnDisable(); });
    }
  }
  if (c->mAwoken) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
  c->DetachHandles();
  if (owner) owner->RemoveComponent(c);
}

void Engine::DestroySceneObjectNow(SceneObject* so) {
  Ref<SceneObject> self(so);
  // Mark the whole subtree first so lookups made by the callbacks below skip it.
  std::vector<SceneObject*> subtree{so};
  // Parents come before their children. The index loop copes with the vector growing as it is
  // walked.
  for (size_t i = 0; i < subtree.size(); ++i) {
    subtree[i]->MarkDestroyRequested();
    for (Transform* child : subtree[i]->transform()->children()) subtree.push_back(child->sceneObject());
  }
  // Callbacks may destroy parts of the subtree, so each object is looked up again through a
  // handle.
  std::vector<Ref<Object>> refs(subtree.begin(), subtree.end());
  // OnDisable goes through the whole subtree before the first OnDestroy, so an OnDisable callback
  // does not meet siblings that already had OnDestroy.
  for (auto& ref : refs) {
    auto* o = static_cast<SceneObject*>(ref.Get());
    if (!o) continue;
    for (size_t i = 0; i < o->mComponents.size(); ++i) {
      if (auto* b = dynamic_cast<Behaviour*>(o->mComponents[i].get())) {
        StopRoutinesOf(b);
        CancelInvokesOf(b);
        if (b->mActiveAndEnabled) {
          b->mActiveAndEnabled = false;
          OnBehaviourActiveChanged(b, false);
          Guard(b, "OnDisable", [b] { b->OnDisable(); });
        }
      }
    }
  }
  for (auto& ref : refs) {
    auto* o = static_cast<SceneObject*>(ref.Get());
    if (!o) continue;
    for (size_t i = 0; i < o->mComponents.size(); ++i) {
      Component* c = o->mComponents[i].get();
      c->MarkDestroyRequested();
      if (c->mAwoken && !dynamic_cast<Transform*>(c)) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
  }
  if (!self) return;
  if (Transform* p = so->transform()->parent()) std::erase(p->mChildren, so->transform());
  so->transform()->mParent = nullptr;
  // Release children first (deepest last in the list), then this object.
  for (auto it = refs.rbegin(); it != refs.rend(); ++it)
    if (auto* o = static_cast<SceneObject*>(it->Get())) ReleaseSceneObject(o);
}

void Engine::ReleaseSceneObject(SceneObject* o) {
  for (auto& c : o->mComponents) c->DetachHandles();
  o->DetachHandles();
  size_t slot = o->mEngineSlot;
  if (slot >= mObjects.size() || mObjects[slot].get() != o) return;
  std::unique_ptr<SceneObject> dying = std::move(mObjects[slot]);
  // The last entry fills the gap, so removal is cheap but order is not kept: releasing A from [A,
  // B, C] leaves [C, B], with C now in slot 0.
  if (slot + 1 != mObjects.size()) {
    mObjects[slot] = std::move(mObjects.back());
    mObjects[slot]->mEngineSlot = slot;
  }
  mObjects.pop_back();
  // Components go before the object so their destructors still see their owner.
  while (dying->mComponents.size() > 1) dying->mComponents.pop_back();
}

void Engine::FlushDestroyQueue() {
  // Destruction may queue more; each entry is looked up again before it goes.
  for (int guard = 0; guard < 16 && !mDestroyQueue.empty(); ++guard) {
    // An object already gone with its parent reads null and is skipped. Entries still queued after
    // 16 rounds stay for the next frame.
    auto queue = std::move(mDestroyQueue);
    mDestroyQueue.clear();
    for (auto& ref : queue)
      if (Object* o = ref.Get()) DestroyImmediate(o);
  }
}

// ---------------------------------------------------------------- scenes

void Engine::SetBuildList(std::vector<std::string> scenePaths) { mBuildList = std::move(scenePaths); }

// Only records the request, so the last call in a frame wins. A negative index means nothing is
// pending.
void Engine::LoadScene(int index) { mPendingScene = index; }

bool Engine::LoadSceneNow(int index) {
  // Checked before anything is destroyed, so a bad index leaves the current scene as it was.
  if (index < 0 || index >= sceneCount()) {
    Log::Error("Scene " + std::to_string(index) + " is not in the build list");
    return false;
  }
  std::vector<SceneObject*> doomed;
  for (SceneObject* root : RootObjects())
    if (!root->mKeepAcrossLoads) doomed.push_back(root);
  // Destroying one root can run callbacks that destroy another; its handle then reads null, which
  // DestroyImmediate ignores.
  std::vector<Ref<SceneObject>> refs(doomed.begin(), doomed.end());
  for (auto& r : refs) DestroyImmediate(r.Get());
  bool ok = LoadSceneFile(mBuildList[static_cast<size_t>(index)]);
  mActiveScene = index;
  // Copied so listeners may add or remove listeners. Unlike a stage hook, one removed during this
  // loop is still called this time.
  auto listeners = mSceneLoadedListeners;
  for (auto& [id, fn] : listeners) Guard(nullptr, "scene loaded", [&] { fn(index); });
  return ok;
}

void Engine::DoPendingSceneLoad() {
  if (mPendingScene < 0) return;
  int index = mPendingScene;
  // Reset before loading, so a LoadScene call made by a callback during the load stays pending for
  // the next frame.
  mPendingScene = -1;
  LoadSceneNow(index);
}

int Engine::AddSceneLoadedListener(std::function<void(int)> listener) {
  int id = mNextListenerId++;
  mSceneLoadedListeners.emplace_back(id, std::move(listener));
  return id;
}

void Engine::RemoveSceneLoadedListener(int id) {
  std::erase_if(mSceneLoadedListeners, [id](auto& e) { return e.first == id; });
}

int Engine::AddStageHook(FrameStage stage, std::function<void()> hook) {
  int id = mNextHookId++;
  mHooks.push_back({id, stage, std::move(hook)});
  return id;
}

void Engine::RemoveStageHook(int id) {
  std::erase_if(mHooks, [id](auto& h) { return h.id == id; });
}

void Engine::SetApplicationPaused(bool paused) {
  mApp.isPaused = paused;
  // Collected as handles first, since the callbacks may create or destroy objects and so alter
  // mObjects. Behaviours that are inactive or disabled are not told.
  std::vector<Ref<Behaviour>> all;
  for (auto& o : mObjects)
    for (auto& c : o->mComponents)
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->mActiveAndEnabled) all.emplace_back(b);
  for (auto& ref : all)
    if (Behaviour* b = ref.Get()) Guard(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
}

}  // namespace engine
