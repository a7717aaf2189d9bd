#include "ui/ui_text_animation.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/utf8.h"

namespace host {

HOST_REGISTER_COMPONENT(UITextAnimation, "UITextAnimation",
                        .Field("time", &UITextAnimation::time).Field("count", &UITextAnimation::count));

void UITextAnimation::Start() {
  mText = sceneObject()->GetComponent<engine::Text>();
  if (engine::Text* text = mText.Get()) mBackup = text->text();
  if (count == 0) count = static_cast<int>(engine::utf8::Length(mBackup));
}

void UITextAnimation::Update() {
  mDeltaTime += engine::Engine::Get().time().deltaTime;
  if (mDeltaTime < time) return;
  mDeltaTime -= time;
  // A negative count leaves no step to take.
  if (count < 0) return;
  mIndex = static_cast<int>((static_cast<int64_t>(mIndex) + 1) % (static_cast<int64_t>(count) + 1));
  engine::Text* text = mText.Get();
  if (!text) return;
  // Counted in characters; a count beyond the text's length shows nothing of the text
  // until enough of it would be reached, never more than the whole text.
  const std::u32string chars = engine::utf8::Decode(mBackup);
  const int64_t length = static_cast<int64_t>(chars.size());
  const int64_t shown = std::clamp<int64_t>(length + mIndex - count, 0, length);
  text->set_text(engine::utf8::Encode(std::u32string_view(chars).substr(0, static_cast<size_t>(shown))));
}

}  // namespace host
