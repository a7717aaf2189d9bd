// Input injected by the runner or by tests: pointer (mouse or one touch) and keys.
// Injected events take effect at the start of the next frame.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class KeyCode { Escape, Back = Escape, Return, Space };

class Input {
 public:
  void InjectPointerDown(Vector2 screenPos);
  void InjectPointerMove(Vector2 screenPos);
  void InjectPointerUp(Vector2 screenPos);
  void InjectKeyDown(KeyCode key);
  void InjectKeyUp(KeyCode key);

  // State of the current frame.
  Vector2 mousePosition() const { return mPosition; }
  bool GetMouseButton(int button) const { return button == 0 && mHeld; }
  bool GetMouseButtonDown(int button) const { return button == 0 && mDownThisFrame; }
  bool GetMouseButtonUp(int button) const { return button == 0 && mUpThisFrame; }
  int touchCount() const { return mHeld ? 1 : 0; }
  bool GetKeyDown(KeyCode key) const;
  bool GetKey(KeyCode key) const;
  bool anyPointerDownThisFrame() const { return mDownThisFrame; }

  // Called by the engine at the start of a frame.
  void BeginFrame();

 private:
  enum class Kind { Down, Move, Up, KeyDown, KeyUp };
  struct Event {
    Kind kind;
    Vector2 pos;
    KeyCode key;
  };
  std::vector<Event> mQueue;
  Vector2 mPosition;
  bool mHeld = false;
  bool mDownThisFrame = false;
  bool mUpThisFrame = false;
  std::vector<KeyCode> mKeysDown;
  std::vector<KeyCode> mKeysHeld;
};

}  // namespace engine
