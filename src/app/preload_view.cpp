#include "app/preload_view.h"

#include <cmath>
#include <memory>

#include "app/preload_view_data.h"
#include "engine/core/component_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace host {

HOST_REGISTER_COMPONENT(PreloadView, "PreloadView", );

std::string PreloadView::FormatProgress(const std::string& label, float progress) {
  if (progress < 0) return label;
  return label + "... " + std::to_string(std::lround(static_cast<double>(progress) * 100.0)) + "%";
}

void PreloadView::Start() {
  mText = FindChild<engine::Text>("Progress/Text");
  mProgress = FindChild<engine::Image>("Progress/Slider");
  BaseView::Start();
}

void PreloadView::CommitData() {
  auto* holder = std::any_cast<std::shared_ptr<PreloadViewData>>(&mData);
  if (!holder || !*holder) return;
  const PreloadViewData& data = **holder;
  if (auto* text = mText.Get()) text->set_text(FormatProgress(data.label, data.progress));
  if (auto* bar = mProgress.Get()) bar->set_fillAmount(data.progress >= 0 ? data.progress : 0);
}

}  // namespace host
