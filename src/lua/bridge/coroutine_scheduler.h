// The waiting functions of script coroutines and the scheduler that resumes them.
//
// Inside a coroutine (coroutine.create / coroutine.wrap) a script may call:
//   WaitForSeconds(s)       resumes once s seconds of scaled engine time have passed
//                           (never in the frame it was called in)
//   WaitForFixedUpdate()    resumes in the next frame, after the looper's FixedUpdate call
//   WaitForEndOfFrame()     resumes at the end of the current frame
//   Yield(x)                resumes in the next frame; returns x (any value) to the script
// Each one yields the coroutine; the looper (and its end-of-frame hook) resumes it when
// due, and an error inside the resumed coroutine is logged with its traceback. Called
// outside a coroutine, each raises a Lua error that says so.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <vector>

namespace luab {

namespace detail {
struct StateToken;
}

class CoroutineScheduler {
 public:
  enum class Wait { Seconds, FixedUpdate, EndOfFrame, NextFrame };

  explicit CoroutineScheduler(lua_State* main) : mMain(main) {}
  CoroutineScheduler(const CoroutineScheduler&) = delete;
  CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

  // The scheduler of L's state, made on first use.
  static CoroutineScheduler& Of(lua_State* L);
  // Registers the four waiting functions as globals (names through the name mapper).
  static void Register(lua_State* L);

  // Called by the looper each frame, in this order, and at the end of the frame.
  void ResumeFixedUpdate();
  void ResumeFrame();  // due WaitForSeconds and Yield waits
  void ResumeEndOfFrame();

  size_t waitingCount() const { return mWaiting.size(); }
  // Forgets every waiting coroutine; none of them resumes.
  void Clear();

  // Records that the running coroutine co waits; the caller then yields. Pushes a message
  // and returns false when co is not a coroutine or no engine runs.
  bool Schedule(lua_State* co, Wait kind, double seconds, int valueIndex, const char* what);

 private:
  struct Waiter {
    int threadRef;
    int valueRef;  // Yield's argument, handed back on resume
    Wait kind;
    double deadline;
    int64_t frame;
  };
  void ResumeWhere(bool (*due)(const Waiter&, double now, int64_t frame));
  static void Resume(const detail::StateToken& token, const Waiter& w);
  static void Release(const detail::StateToken& token, const Waiter& w);

  lua_State* mMain;
  std::vector<Waiter> mWaiting;
};

}  // namespace luab
