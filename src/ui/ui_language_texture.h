// Gives a raw image, on its first frame, the texture "Textures/<folder>/<name>_<language>.png"
// of the current language, or the English one when that is missing, at its native size.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/raw_image.h"

namespace host {

class UILanguageTexture final : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UILanguageTexture"; }

  std::string folder;
  // The picture's base name.
  std::string name;

 protected:
  void Start() override;

 private:
  engine::Ref<engine::RawImage> m_Image;
};

}  // namespace host
