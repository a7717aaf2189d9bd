// UIScrapeImage: a scratch card over a UI image. While the pointer is held on it, a round
// brush of `radius` texture pixels makes the pixels under the pointer transparent; once
// the cleared share of the scratch area (the texture less `padding`) reaches `percent`,
// onFinish() is called and the card stops until Reset. Each press calls onStart().
//
// The card scratches a copy of the image's first sprite texture (made on the first frame
// and on each Reset), so the original stays untouched.
#pragma once

#include <memory>

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"
#include "lua/bridge/lua_function.h"
#include "ui/rect_offset.h"

namespace engine {
class Image;
}

namespace host {

class UIScrapeImage : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  // The scratch area in texture pixels.
  struct Area {
    int x = 0, y = 0, width = 0, height = 0;
  };

  UIScrapeImage();
  ~UIScrapeImage() override;
  const char* TypeName() const override { return "UIScrapeImage"; }

  // A fresh copy of the first sprite's texture, the counts back to 0, percent capped at 1
  // and the card enabled; nothing without a sprite.
  void Reset();
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  // Clears the pixels of the brush centred on texture pixel (x, y).
  void Brush(int x, int y);

  engine::Texture* texture() const { return mTexture.get(); }
  const Area& interaction() const { return mInteraction; }
  int totalPixels() const { return mTotalPixels; }
  int changePixels() const { return mChangePixels; }
  bool isDown() const { return mIsDown; }

  RectOffset padding;
  int radius = 10;
  float percent = 1;
  luab::LuaFunction onStart;
  luab::LuaFunction onFinish;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Image> mImage;
  engine::Ref<engine::Transform> mTransform;
  engine::Ref<engine::Sprite> mSprite;
  std::unique_ptr<engine::Texture> mTexture;
  std::unique_ptr<engine::Sprite> mScratchSprite;
  Area mInteraction;
  int mTotalPixels = 0;
  int mChangePixels = 0;
  bool mIsDown = false;
};

}  // namespace host
