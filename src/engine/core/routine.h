// Routines: work spread over frames, written as C++20 coroutines.
//
//   engine::Routine Fade(...) {
//     co_await engine::WaitSeconds{0.5f};
//     co_await engine::NextFrame{};
//     co_await Other();          // runs Other to its end, then goes on
//   }
//
// A routine is started on a behaviour (Behaviour::StartRoutine), runs at once up to its
// first wait and is then resumed by the engine's frame. Every wait lasts at least until
// the next frame, except EndOfFrame, which resumes at the end of the current one.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {
  float seconds;  // scaled time
};
struct WaitRealSeconds {
  float seconds;  // unscaled time
};
struct WaitUntil {
  std::function<bool()> condition;  // checked once per frame
};

namespace detail {
enum class WaitKind { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Condition };

struct RoutineRunner;
}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    detail::RoutineRunner* runner = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct WaitAwaiter {
      promise_type* promise;
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) noexcept {}
      void await_resume() noexcept {}
    };
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    WaitAwaiter await_transform(WaitSeconds w);
    WaitAwaiter await_transform(WaitRealSeconds w);
    WaitAwaiter await_transform(WaitUntil w);

    // Owns the awaited child for the length of the wait.
    struct ChildAwaiter {
      Handle child;
      promise_type* parent;
      ChildAwaiter(Handle c, promise_type* p) : child(c), parent(p) {}
      ChildAwaiter(const ChildAwaiter&) = delete;
      ~ChildAwaiter() {
        if (child) child.destroy();
      }
      bool await_ready() noexcept { return !child; }
      std::coroutine_handle<> await_suspend(Handle parentHandle) noexcept;
      void await_resume() noexcept {}
    };
    ChildAwaiter await_transform(Routine&& child);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : mHandle(std::exchange(o.mHandle, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (mHandle) mHandle.destroy();
      mHandle = std::exchange(o.mHandle, nullptr);
    }
    return *this;
  }
  ~Routine() {
    if (mHandle) mHandle.destroy();
  }
  explicit operator bool() const { return static_cast<bool>(mHandle); }
  Handle Release() { return std::exchange(mHandle, nullptr); }

 private:
  explicit Routine(Handle h) : mHandle(h) {}
  Handle mHandle;
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  return ChildAwaiter(child.Release(), this);
}

}  // namespace engine
