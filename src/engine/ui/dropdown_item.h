// One row of an open dropdown list: its toggle, text and image. The dropdown puts one on
// the row of its template and copies it for every option.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Image;
class Text;
class Toggle;
class UiRect;

class DropdownItem : public Behaviour {
 public:
  const char* TypeName() const override { return "DropdownItem"; }

  Text* text() const;
  void set_text(Text* text);
  Image* image() const;
  void set_image(Image* image);
  Toggle* toggle() const;
  void set_toggle(Toggle* toggle);
  UiRect* rectTransform() const;

  struct Fields;

 private:
  Ref<Text> mText;
  Ref<Image> mImage;
  Ref<Toggle> mToggle;
};

}  // namespace engine
