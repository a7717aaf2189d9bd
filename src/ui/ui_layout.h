// UILayout: fills the content rectangle of a scroll view with a small ring of rows made
// from one item template and recycles them as the view scrolls, so a list of any length
// costs only the rows that fit in the viewport plus one line. The variants fix the
// geometry (UILayoutVertical, UILayoutHorizontal, UILayoutVerticalTiled,
// UILayoutHorizontalTiled).
//
// Scripts set the data count and the template; onCreate(row) reports each new row and
// onUpdate(row, index from 1) each binding of a row to a data item.
//
// First frame: the scroll view is found among the parents and its value changes drive the
// recycling; its rectangle is the viewport, this object's the content. Rows marked dirty
// before then are made, dirty data is applied, and the variant sets the scroll axis and
// the content's anchors and pivot.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/event.h"
#include "ui/rect_offset.h"

namespace engine {
class ScrollRect;
}

namespace host {

class UILayout : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UILayout"; }

  std::function<void(engine::SceneObject*)> onCreate;
  std::function<void(engine::SceneObject*, int)> onUpdate;
  RectOffset padding;

  int DataCount() const { return mDataCount; }
  // Stores the count only; SetDataCount also applies it.
  void set_DataCount(int count) { mDataCount = count; }
  void SetDataCount(int count);
  // The item template: a scene object or a template asset.
  engine::Object* ItemRenderer() const { return mItemRenderer.Get(); }
  // A different template marks the rows dirty (made again at once after the first frame).
  void set_ItemRenderer(engine::Object* itemTemplate);

  // Bounds only.
  void InvalidateBounds();
  // Rows dirty; after the first frame, at once: every row destroyed and made again.
  void InvalidateRender();
  // Data dirty; after the first frame, at once: cull, bounds, rows back to the start.
  void InvalidateData();
  // Cull, bounds, rows rebound where they are.
  void Refresh();
  // Cull, bounds, rows back to the start.
  void Rebuild();
  // Data count 0 and every row hidden; bounds and positions stay.
  void Clear();

  // The rows' rectangles in creation order.
  const std::vector<engine::Ref<engine::UiRect>>& children() const { return mChildren; }
  engine::ScrollRect* scroll() const;
  engine::UiRect* viewport() const { return mScrollTrans.Get(); }
  engine::UiRect* content() const { return mContent.Get(); }

  // The template as a scene object of the same tree, for templates and scenes.
  engine::Ref<engine::SceneObject> itemRendererObject() const;
  void set_itemRendererObject(engine::Ref<engine::SceneObject> itemTemplate) { set_ItemRenderer(itemTemplate.Get()); }

 protected:
  void Start() override;
  void OnDestroy() override;

  // The centre of the viewport in the content's local coordinates.
  virtual engine::Vector2 CalculateCenter() const;
  virtual int CalculateChindrenCount() const = 0;
  virtual int CalculateIndex(engine::Vector2 pos) const = 0;
  virtual float CalculateExtents() const = 0;
  virtual void CalculateBounds() = 0;
  // Recycles the rows after a scroll change.
  virtual void UpdateContent() = 0;
  virtual void ResetContent() = 0;
  virtual void RefreshContent() = 0;
  // Reports the row bound to index (from 0) as index + 1; nothing for an index outside the data.
  virtual void UpdateItem(engine::UiRect* item, int index);

  // Height (axis 1) or width (axis 0) of the viewport; 0 without one.
  float ViewportSize(int axis) const;
  void CreateRows();
  void DestroyRows();
  // Row i is active exactly when i < data count.
  void Cull();
  // The rows, copied: callbacks may change the list (or destroy rows) while it is walked.
  std::vector<engine::Ref<engine::UiRect>> Rows() const;

  // The steps the variants share, along their scroll axis. Lines run down from the
  // content's top (vertical kinds) or right from its left edge (horizontal kinds), each
  // lineLength long; lineCount lines hold data.
  void PlaceRow(engine::UiRect* row, engine::Vector2 anchoredPosition, engine::Vector2 anchor);
  // Places row i (list order) at position(i) with the anchor and binds it to index i.
  void ResetRows(const std::function<engine::Vector2(int)>& position, engine::Vector2 anchor);
  void RecycleVertical(float lineLength, int lineCount);
  void RecycleHorizontal(float lineLength, int lineCount);
  void RewindVertical(float ring);
  void RewindHorizontal(float ring);
  void SetContentAnchor(engine::Vector2 anchor);

  // Float to int toward zero, and its ceiling; what is not finite or lies outside the int
  // range gives 0 (an empty viewport or a zero cell must not make billions of rows).
  static int TruncToInt(float v);
  static int CeilToInt(float v);

  engine::Ref<engine::ScrollRect> mScroll;
  engine::Ref<engine::UiRect> mScrollTrans;
  engine::Ref<engine::UiRect> mContent;
  int mDataCount = 0;
  engine::Ref<engine::Object> mItemRenderer;
  bool mIsStart = false;
  bool mInvalidateRender = false;
  bool mInvalidateData = false;
  std::vector<engine::Ref<engine::UiRect>> mChildren;

 private:
  engine::ListenerId mScrollRoute = 0;
};

}  // namespace host
