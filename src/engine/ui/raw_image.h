// A graphic showing a part of a texture given by a rectangle in UV units.
#pragma once

#include "engine/assets/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  const char* TypeName() const override { return "RawImage"; }

  Texture* texture() const { return mTexture.Get(); }
  void set_texture(Texture* texture);
  Ref<Texture> textureRef() const { return mTexture; }
  void set_textureRef(Ref<Texture> texture) { set_texture(texture.Get()); }
  Rect uvRect() const { return mUvRect; }
  void set_uvRect(Rect uv);

  // Sizes the rectangle to the texels the UV rectangle shows; nothing without a texture.
  void SetNativeSize() override;


 protected:
  void OnPopulateMesh(std::vector<UIVertex>& stream) override;

 private:
  Ref<Texture> mTexture;
  Rect mUvRect{0, 0, 1, 1};
};

}  // namespace engine
