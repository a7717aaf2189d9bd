// The view of the update's progress: a label with a percentage and a filled bar.
#pragma once

#include <string>

#include "app/base_view.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace host {

class PreloadView final : public BaseView {
 public:
  const char* TypeName() const override { return "PreloadView"; }
  engine::Text* text() const { return mText.Get(); }
  engine::Image* progressImage() const { return mProgress.Get(); }

  // label + "... " + the progress as a whole-number percentage.
  static std::string FormatProgress(const std::string& label, float progress);

 protected:
  void Start() override;
  void CommitData() override;

 private:
  engine::Ref<engine::Text> mText;
  engine::Ref<engine::Image> mProgress;
};

}  // namespace host
