/*
 * Gives out and replaces the references that tie one list row to its text, image and toggle, and
 * registers the three under their names with the component registry.
 */
#include "engine/ui/dropdown_item.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

// Being nested, this struct may name the private members, so the registration below reaches them
// at namespace scope.
struct DropdownItem::Fields {
  static constexpr auto text = &DropdownItem::mText;
  static constexpr auto image = &DropdownItem::mImage;
  static constexpr auto toggle = &DropdownItem::mToggle;
};

HOST_REGISTER_COMPONENT(DropdownItem, "DropdownItem",
                        .Field("text", DropdownItem::Fields::text)
                            .Field("image", DropdownItem::Fields::image)
                            .Field("toggle", DropdownItem::Fields::toggle));

Text* DropdownItem::text() const { return mText.Get(); }
void DropdownItem::set_text(Text* text) { mText = Ref<Text>(text); }
Image* DropdownItem::image() const { return mImage.Get(); }
void DropdownItem::set_image(Image* image) { mImage = Ref<Image>(image); }
Toggle* DropdownItem::toggle() const { return mToggle.Get(); }
void DropdownItem::set_toggle(Toggle* toggle) { mToggle = Ref<Toggle>(toggle); }
// Asked of the scene object on each call; the row stores no rect of its own.
UiRect* DropdownItem::rectTransform() const { return sceneObject()->rect(); }

}  // namespace engine
