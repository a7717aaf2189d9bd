/*
 * Suspends and resumes routines that share one runner. A wait stores its kind and end condition in
 * the runner and suspends, leaving the engine's frame to resume the routine. Awaiting a child
 * makes the child current; when it ends, FinalAwaiter makes the waiting parent current again and
 * goes on with it at once. An exception ends the whole chain, since it marks the runner finished.
 */
#include "engine/core/routine.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// Returning the parent's handle resumes it right here, in the same frame and without a nested
// resume() call. finished is already true when the child threw, so the parent is not resumed then.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  detail::RoutineRunner* r = p.runner;
  if (p.continuation && r && !r->finished) {
    r->current = p.continuation;
    return p.continuation;
  }
  if (r) r->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    // Rethrows the exception in flight to learn its type; only a std::exception has a what() to
    // report.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  std::string owner = "routine";
  if (runner && runner->owner) {
    Behaviour* b = runner->owner.Get();
    owner = std::string("routine of ") + b->TypeName();
    if (b->sceneObject()) owner += " on " + b->sceneObject()->name();
  }
  Log::Error("Exception in " + owner + ": " + what);
  if (runner) runner->finished = true;
}

namespace {
Routine::promise_type::WaitAwaiter Wait(Routine::promise_type* p, detail::WaitKind kind, double deadline,
                                         std::function<bool()> condition = {}) {
  detail::RoutineRunner* r = p->runner;
  Engine& eng = Engine::Get();
  r->kind = kind;
  r->waitFrame = eng.time().frameCount;
  r->deadline = deadline;
  r->condition = std::move(condition);
  return {p};
}
}  // namespace

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  return Wait(this, detail::WaitKind::NextFrame, 0);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
  return Wait(this, detail::WaitKind::EndOfFrame, 0);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
  // Deadlines are absolute: a wait of 0.5 that starts at time 10 ends at 10.5.
  return Wait(this, detail::WaitKind::ScaledTime, Engine::Get().time().time + w.seconds);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
  return Wait(this, detail::WaitKind::RealTime, Engine::Get().time().unscaledTime + w.seconds);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
  return Wait(this, detail::WaitKind::Condition, 0, std::move(w.condition));
}

std::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(Handle) noexcept {
  Handle childHandle = child;
  promise_type& cp = childHandle.promise();
  // The child needs the runner before it runs, as its own first wait writes to it.
  cp.runner = parent->runner;
  cp.continuation = Handle::from_promise(*parent);
  parent->runner->current = childHandle;
  return childHandle;
}

}  // namespace engine
