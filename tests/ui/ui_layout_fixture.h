// A scroll view (a UIScrollRect) of a given viewport size on an overlay canvas, with a
// stretched "Viewport" holding the "Content" that carries the list layout under test,
// an item template kept outside the view, and the rows' bindings recorded.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "ui/ui_layout.h"
#include "ui/ui_scroll_rect.h"
#include "ui_kit_fixture.h"

namespace ui_kit_test {

class LayoutTest : public KitTest {
 protected:
  template <class Layout>
  Layout* MakeList(float viewWidth, float viewHeight) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    engine::SceneObject* view = MakeRect(canvas->transform(), "Scroll", 0, 0, viewWidth, viewHeight);
    scroll = view->AddComponent<host::UIScrollRect>();
    scroll->set_inertia(false);
    auto* viewport = engine::SceneObject::Create("Viewport", view->transform(), true);
    engine::UiRect* vr = viewport->rect();
    vr->set_anchorMin({0, 0});
    vr->set_anchorMax({1, 1});
    vr->set_sizeDelta({0, 0});
    auto* content = engine::SceneObject::Create("Content", viewport->transform(), true);
    scroll->set_viewport(vr);
    scroll->set_content(content->rect());
    contentRect = content->rect();
    Layout* layout = content->AddComponent<Layout>();
    itemTemplate = engine::SceneObject::Create("Row", nullptr, true);
    itemTemplate->rect()->set_sizeDelta({100, 100});
    itemTemplate->SetActive(false);
    layout->onCreate = [this](engine::SceneObject* row) { created.push_back(row); };
    layout->onUpdate = [this](engine::SceneObject* row, int index) {
      bound[row] = index;
      updates.push_back(index);
    };
    list = layout;
    return layout;
  }

  engine::UiRect* Content() const { return contentRect; }

  // Active rows in creation order.
  std::vector<engine::UiRect*> ActiveRows() const {
    std::vector<engine::UiRect*> out;
    for (const auto& r : list->children())
      if (r && r->sceneObject()->activeSelf()) out.push_back(r.Get());
    return out;
  }

  // Moves the content to anchored position p and lets the scroll view report it.
  void ScrollTo(engine::Vector2 p) {
    Content()->set_anchoredPosition(p);
    Step();
  }

  // Expects, for each data index (from 0) in [first, last], an active row standing at
  // position(index) and bound to index + 1.
  template <class PositionOf>
  void ExpectShown(int first, int last, PositionOf position) {
    for (int index = first; index <= last; ++index) {
      engine::Vector2 want = position(index);
      bool found = false;
      for (engine::UiRect* row : ActiveRows()) {
        if (row->anchoredPosition() != want) continue;
        found = true;
        EXPECT_EQ(bound[row->sceneObject()], index + 1) << "row at index " << index;
      }
      EXPECT_TRUE(found) << "no row shows index " << index << " at (" << want.x << ", " << want.y << ")";
    }
  }

  host::UIScrollRect* scroll = nullptr;
  host::UILayout* list = nullptr;
  engine::UiRect* contentRect = nullptr;
  engine::SceneObject* itemTemplate = nullptr;
  std::vector<engine::SceneObject*> created;
  std::map<engine::SceneObject*, int> bound;
  std::vector<int> updates;
};

}  // namespace ui_kit_test
