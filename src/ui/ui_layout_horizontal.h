// UILayoutHorizontal: one row of cells, scrolling horizontally. A line is one cell,
// cellWidth + spacing long; spacing lies between cells only.
#pragma once

#include "ui/ui_layout.h"

namespace host {

class UILayoutHorizontal : public UILayout {
 public:
  const char* TypeName() const override { return "UILayoutHorizontal"; }

  float spacing = 0;
  float cellWidth = 100;

 protected:
  void Start() override;
  int CalculateChindrenCount() const override;
  int CalculateIndex(engine::Vector2 pos) const override;
  float CalculateExtents() const override;
  void CalculateBounds() override;
  void UpdateContent() override;
  void ResetContent() override;
  void RefreshContent() override;

 private:
  float Line() const { return cellWidth + spacing; }
};

}  // namespace host
