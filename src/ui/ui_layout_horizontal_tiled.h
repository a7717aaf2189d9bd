// UILayoutHorizontalTiled: a grid of rowLimit rows, scrolling horizontally. A line is one
// column of the grid, cellWidth + spacing.x wide; cells are cellHeight + spacing.y apart.
#pragma once

#include "ui/ui_layout.h"

namespace host {

class UILayoutHorizontalTiled : public UILayout {
 public:
  const char* TypeName() const override { return "UILayoutHorizontalTiled"; }

  engine::Vector2 spacing;
  float cellWidth = 100;
  float cellHeight = 100;
  int rowLimit = 2;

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
  float W() const { return cellWidth + spacing.x; }
  float H() const { return cellHeight + spacing.y; }
  // Rows; a limit below 1 holds nothing.
  int K() const { return rowLimit > 0 ? rowLimit : 0; }
  // Lines that hold data: ceil(N / k).
  int Lines() const { return K() > 0 ? CeilToInt(static_cast<float>(mDataCount) / static_cast<float>(K())) : 0; }
};

}  // namespace host
