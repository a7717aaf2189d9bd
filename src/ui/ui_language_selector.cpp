#include "ui/ui_language_selector.h"

#include <cstdint>
#include <variant>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "managers/util.h"

namespace host {

HOST_REGISTER_COMPONENT(UILanguageSelector, "UILanguageSelector",
                        .Field("module", &UILanguageSelector::module).Field("index", &UILanguageSelector::index));

void UILanguageSelector::Start() {
  m_text = sceneObject()->GetComponent<engine::Text>();
  engine::Text* text = m_text.Get();
  if (!text || module.empty()) return;
  // The untyped form, so that a nil answer (no string) is told apart from an empty one.
  const ScriptValue answer =
      Util::InvokeLuaFunctionArgs(METHOD_NAME, {LuaArg(module), LuaArg(static_cast<int64_t>(index))});
  if (const auto* s = std::get_if<std::string>(&answer.value())) text->set_text(*s);
}

}  // namespace host
