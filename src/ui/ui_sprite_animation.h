// Flips the sprite of a UI image through a list of frames at a fixed frame rate. The
// engine's scaled frame time is gathered, and at most one frame is advanced per engine
// frame, the remainder carried over. A run that does not loop ends with its last frame
// shown, calls onComplete with the animation's scene object and can destroy that object.
#pragma once

#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "lua/bridge/lua_function.h"

namespace host {

class UISpriteAnimation final : public engine::Behaviour {
 public:
  using SpriteList = std::vector<engine::Ref<engine::Sprite>>;

  const char* TypeName() const override { return "UISpriteAnimation"; }

  const SpriteList& sprites() const { return m_Sprites; }
  // Stores the list and shows its first frame; the frame length stays as it was.
  void set_sprites(SpriteList sprites);
  int fps() const { return m_FPS; }
  void set_fps(int fps);
  bool isPlay() const { return m_IsPlay; }
  void set_isPlay(bool on) { m_IsPlay = on; }
  bool isLoop() const { return m_IsLoop; }
  void set_isLoop(bool on) { m_IsLoop = on; }
  bool isSnap() const { return m_IsSnap; }
  void set_isSnap(bool on) { m_IsSnap = on; }
  bool isDestroyOnFinish() const { return m_IsDestroyOnFinish; }
  void set_isDestroyOnFinish(bool on) { m_IsDestroyOnFinish = on; }
  // Seconds of one run; 0 without frames.
  float Length() const;

  // Stores the list, recomputes the frame length and shows frame 0 at once; the current
  // index and gathered time are kept, so the next advance goes to index + 1 of the new list.
  void SetSprites(SpriteList sprites);
  // Starts again from frame 0 (shown at the wrap; the next advance shows frame 1).
  void Play();
  // Stops advancing; no handler is called.
  void Stop() { m_IsPlay = false; }
  void RebuildData();
  // Finds the image when none is held and shows frame 0 (the index is unchanged).
  void RebuildSprite();
  void RebuildAll();

  int index() const { return m_Index; }
  float deltaTime() const { return m_DeltaTime; }
  engine::Image* image() const { return m_Image.Get(); }

  // Called with the animation's scene object when a run that does not loop finishes.
  luab::LuaFunction onComplete;

  struct Fields;

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowFrame(int index);
  void Finish();

  SpriteList m_Sprites;
  int m_FPS = 8;
  bool m_IsPlay = true;
  bool m_IsLoop = true;
  bool m_IsSnap = true;
  bool m_IsDestroyOnFinish = false;
  float m_DeltaTime = 0;
  float m_FStep = 0;
  int m_Index = 0;
  engine::Ref<engine::Image> m_Image;
};

}  // namespace host
