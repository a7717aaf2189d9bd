// UILayoutVertical: one column of rows, scrolling vertically. A line is one row,
// cellHeight + spacing long; spacing lies between rows only.
#pragma once

#include "ui/ui_layout.h"

namespace host {

class UILayoutVertical : public UILayout {
 public:
  const char* TypeName() const override { return "UILayoutVertical"; }

  float spacing = 0;
  float cellHeight = 100;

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
  float Line() const { return cellHeight + spacing; }
};

}  // namespace host
