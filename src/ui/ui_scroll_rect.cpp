/*
 * Implements SetPosition as a move followed by UpdateBounds, which has to see the new position.
 */
#include "ui/ui_scroll_rect.h"

#include "ui/inherited_component_fields.h"

HOST_REGISTER_INHERITED_COMPONENT(host::UIScrollRect, "UIScrollRect", "ScrollRect", );

namespace host {

void UIScrollRect::SetPosition(float value, int axis) {
  SetNormalizedPosition(value, axis);
  UpdateBounds();
}

}  // namespace host
