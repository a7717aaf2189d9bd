/*
 * Adds up the sizes of listed child rectangles and writes the result to a target rectangle.
 * Nothing here recalculates by itself: after the list, an offset or a child changes, Caculate has
 * to be called. Start remembers the target so that Resetting can return to it.
 */
#include "ui/ui_content_size.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

HOST_REGISTER_COMPONENT(host::UIContentSize, "UIContentSize",
                        .Field("startRect", &host::UIContentSize::startRect)
                            .Field("targetRect", &host::UIContentSize::targetRect)
                            .Field("childRect", &host::UIContentSize::childRect)
                            .Field("heigthOffset", &host::UIContentSize::heigthOffset)
                            .Field("widthOffset", &host::UIContentSize::widthOffset)
                            .Field("elideWidth", &host::UIContentSize::elideWidth)
                            .Field("firstHight", &host::UIContentSize::firstHight)
                            .Field("elideFirst", &host::UIContentSize::elideFirst));

namespace host {

void UIContentSize::Start() {
  if (!targetRect) engine::Log::Error("Parent Is Null");
  // Replaces any startRect loaded from the template, even with an empty reference when there is no
  // target.
  startRect = targetRect;
}

void UIContentSize::AddRect(engine::UiRect* rect) { childRect.emplace_back(rect); }

float UIContentSize::Height() const {
  float height = 0;
  for (const auto& r : childRect)
    if (r && r->sceneObject()->activeSelf()) height += r->rect().height;
  height += heigthOffset;
  // Heights 30 and 40 with an offset of 10 give 80; a firstHight of 100 then raises the result to
  // 100.
  if (elideFirst && firstHight > height) height = firstHight;
  return height;
}

float UIContentSize::Width() const {
  float width = 0;
  for (const auto& r : childRect)
    if (r && r->sceneObject()->activeSelf()) width += r->rect().width;
  return width + widthOffset;
}

void UIContentSize::Caculate() {
  engine::UiRect* target = targetRect.Get();
  if (!target) return;
  // The width goes first because the next line reads it back from sizeDelta; the 0 height is
  // overwritten there.
  if (elideWidth) target->set_sizeDelta({Width(), 0});
  target->set_sizeDelta({target->sizeDelta().x, Height()});
}

void UIContentSize::Resetting() {
  heigthOffset = 0;
  widthOffset = 0;
  targetRect = startRect;
}

}  // namespace host
