// Gives a UI image, on its first frame, the sprite "Sprites/<module>/<sprite>_<language>.png"
// of the current language, or the English one when that is missing, at its native size.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace host {

class UILanguageImage final : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UILanguageImage"; }

  std::string module;
  // The picture's base name.
  std::string sprite;

 protected:
  void Start() override;

 private:
  engine::Ref<engine::Image> m_Image;
};

}  // namespace host
