// Reveals the end of a UI text one character at a time and starts over, endlessly (a
// typing or dot-by-dot effect): every `time` seconds one more of the last `count`
// characters of the string kept on the first frame shows, then the whole text, then the
// fixed part alone again.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace host {

class UITextAnimation final : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UITextAnimation"; }

  // Seconds per step.
  float time = 1.0f;
  // Characters at the end that take part; 0 means the whole text (set on the first frame).
  int count = 0;

  int index() const { return mIndex; }
  const std::string& backup() const { return mBackup; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Text> mText;
  std::string mBackup;
  float mDeltaTime = 0;
  int mIndex = 0;
};

}  // namespace host
