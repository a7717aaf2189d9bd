/*
 * Queues injected pointer and key events and replays them in order when BeginFrame runs, so
 * queries give one steady state for the whole frame.
 */
#include "engine/core/input.h"

#include <algorithm>

namespace engine {

// Pointer events carry Escape merely to fill the key field, which BeginFrame does not read for
// them.
void Input::InjectPointerDown(Vector2 p) { mQueue.push_back({Kind::Down, p, KeyCode::Escape}); }
void Input::InjectPointerMove(Vector2 p) { mQueue.push_back({Kind::Move, p, KeyCode::Escape}); }
void Input::InjectPointerUp(Vector2 p) { mQueue.push_back({Kind::Up, p, KeyCode::Escape}); }
void Input::InjectKeyDown(KeyCode key) { mQueue.push_back({Kind::KeyDown, {}, key}); }
void Input::InjectKeyUp(KeyCode key) { mQueue.push_back({Kind::KeyUp, {}, key}); }

bool Input::GetKeyDown(KeyCode key) const {
  return std::find(mKeysDown.begin(), mKeysDown.end(), key) != mKeysDown.end();
}
bool Input::GetKey(KeyCode key) const {
  return std::find(mKeysHeld.begin(), mKeysHeld.end(), key) != mKeysHeld.end();
}

void Input::BeginFrame() {
  // These flags last one frame, while held state carries over. A down and up in one batch sets
  // both flags but leaves mHeld false.
  mDownThisFrame = mUpThisFrame = false;
  mKeysDown.clear();
  for (const Event& e : mQueue) {
    switch (e.kind) {
      case Kind::Down:
        mPosition = e.pos;
        mHeld = true;
        mDownThisFrame = true;
        break;
      case Kind::Move:
        mPosition = e.pos;
        break;
      case Kind::Up:
        mPosition = e.pos;
        mHeld = false;
        mUpThisFrame = true;
        break;
      case Kind::KeyDown:
        mKeysDown.push_back(e.key);
        // Repeated key downs add one held entry.
        if (!GetKey(e.key)) mKeysHeld.push_back(e.key);
        break;
      case Kind::KeyUp:
        std::erase(mKeysHeld, e.key);
        break;
    }
  }
  mQueue.clear();
}

}  // namespace engine
