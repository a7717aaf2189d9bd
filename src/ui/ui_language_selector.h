// Sets a UI text, on its first frame, to the localised string that the script function
// "lang_mgr.get_one" gives for (module, index); the text stays as it is without an answer.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace host {

class UILanguageSelector final : public engine::Behaviour {
 public:
  static constexpr const char* METHOD_NAME = "lang_mgr.get_one";

  const char* TypeName() const override { return "UILanguageSelector"; }

  std::string module;
  int index = 0;

 protected:
  void Start() override;

 private:
  engine::Ref<engine::Text> m_text;
};

}  // namespace host
