// Shows one cell of a sprite-sheet texture on a raw image and steps through the cells of
// one row at a fixed frame rate by moving the image's UV rectangle; the row is the
// direction. times = k > 0 plays k runs, 0 one run, a negative value endlessly; the count
// is used up and not restored. The end of the last run calls onComplete without arguments.
#pragma once

#include "engine/assets/texture.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/raw_image.h"
#include "lua/bridge/lua_function.h"

namespace host {

class UIImageAnimation final : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UIImageAnimation"; }

  engine::Texture* texture() const { return m_Texture.Get(); }
  void set_texture(engine::Texture* texture);
  int hCount() const { return m_HCount; }
  void set_hCount(int count);
  int vCount() const { return m_VCount; }
  void set_vCount(int count);
  int fps() const { return m_FPS; }
  void set_fps(int fps);
  int dir() const { return m_Direction; }
  void set_dir(int direction);
  int times() const { return m_Loop; }
  void set_times(int times) { m_Loop = times; }
  bool isPlay() const { return m_IsPlay; }
  void set_isPlay(bool on) { m_IsPlay = on; }

  void Play() {
    m_IsPlay = true;
    m_Index = 0;
  }
  void Stop() { m_IsPlay = false; }
  // The steps: 1 / cells per row, 1 / rows, 1 / frames per second.
  void RebuildData();
  // Back to cell 0 of the direction's row, gathered time cleared.
  void RebuildRect();
  // Gives the image the texture and sizes it to one cell.
  void RebuildTexture();
  void RebuildAll();

  int index() const { return m_Index; }
  engine::Rect uvRect() const { return m_UVRect; }

  // Called without arguments when the last run finishes.
  luab::LuaFunction onComplete;

  struct Fields;

 protected:
  void Start() override;
  void Update() override;

 private:
  // Takes the raw image and its UV rectangle on first use.
  engine::RawImage* TakeImage();
  void ShowCell(int index);

  engine::Ref<engine::Texture> m_Texture;
  int m_HCount = 1;
  int m_VCount = 1;
  int m_FPS = 8;
  int m_Direction = 0;
  int m_Loop = -1;
  bool m_IsPlay = true;
  float m_DeltaTime = 0;
  float m_HStep = 0;
  float m_VStep = 0;
  float m_FStep = 0;
  int m_Index = 0;
  engine::Ref<engine::RawImage> m_Image;
  engine::Rect m_UVRect;
};

}  // namespace host
