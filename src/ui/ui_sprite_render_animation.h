// Flips the sprite of a sprite renderer through a list of frames at a fixed frame rate,
// the way UISpriteAnimation does for UI images (the map characters draw through it). Play
// resumes from the current frame instead of starting over, and the snap flag is kept
// without effect. Its first-frame preparation and per-frame step may be overridden.
#pragma once

#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/world/sprite_renderer.h"
#include "lua/bridge/lua_function.h"

namespace host {

class UISpriteRenderAnimation : public engine::Behaviour {
 public:
  using SpriteList = std::vector<engine::Ref<engine::Sprite>>;

  const char* TypeName() const override { return "UISpriteRenderAnimation"; }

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
  // The renderer held: null before the first RebuildSprite.
  engine::SpriteRenderer* Renderer() const { return m_Sprite.Get(); }
  // Sets the renderer colour's alpha, keeping red, green and blue.
  void set_Alpha(float alpha);

  // Stores the list, recomputes the frame length, finds the renderer and shows frame 0 at
  // once; the current index and gathered time are kept.
  void SetSprites(SpriteList sprites);
  // Resumes from the current frame.
  void Play() { m_IsPlay = true; }
  // Stops advancing; no handler is called.
  void Stop() { m_IsPlay = false; }
  void RebuildData();
  // Finds the renderer when none is held and shows frame 0 (the index is unchanged).
  void RebuildSprite();
  void RebuildAll();

  int index() const { return m_Index; }
  float deltaTime() const { return m_DeltaTime; }

  struct Fields;

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowFrame(int index);
  void Finish();

  // What every frame reads comes first, so the step touches as few cache lines as it can.
  float m_DeltaTime = 0;
  float m_FStep = 0;
  int m_Index = 0;
  int m_FPS = 8;
  bool m_IsPlay = true;
  bool m_IsLoop = true;
  bool m_IsSnap = true;
  bool m_IsDestroyOnFinish = false;
  SpriteList m_Sprites;
  engine::Ref<engine::SpriteRenderer> m_Sprite;

 public:
  // Called with the animation's scene object when a run that does not loop finishes.
  luab::LuaFunction onComplete;
};

}  // namespace host
