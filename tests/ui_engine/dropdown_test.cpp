/*
 * Drives a dropdown through simulated clicks and checks its value, caption, rows and closing. The
 * fixture builds a list template by hand, hides it and adds three options, while a subclass of the
 * dropdown overrides the row and blocker hooks to record what passes through them. A click on the
 * dropdown opens a list with one row per option, and a click on a row or outside the list closes
 * it. Value changes reach the tests through a listener that appends to a vector.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/dropdown_item.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Records the rows it is asked for and resets its row count when the list closes.
class RowDropdown : public Dropdown {
 public:
  std::vector<std::string> created;  // option text | the row's text when handed over
  // Index of the option the next row belongs to; it has to be zero each time the list opens, or
  // rows would be paired with the wrong options.
  int count = 0;
  int blockersDestroyed = 0;

 protected:
  // The base class makes the row first and its text is read straight after, so created shows what
  // the row held at hand-over.
  SceneObject* CreateItem(SceneObject* itemTemplate) override {
    SceneObject* row = Dropdown::CreateItem(itemTemplate);
    std::string shown = row->GetComponentInChildren<Text>(true)->text();
    created.push_back(options()[static_cast<size_t>(count)].text + "|" + shown);
    ++count;
    return row;
  }
  void DestroyBlocker(SceneObject* blocker) override {
    ++blockersDestroyed;
    // Without this reset a second opening with three options would read options()[3], past the
    // end.
    count = 0;
    Dropdown::DestroyBlocker(blocker);
  }
};

// Anchors on the parent's opposite corners with no extra size give the object the size of its
// parent.
UiRect* Stretch(SceneObject* o) {
  UiRect* r = o->rect();
  r->set_anchorMin({0, 0});
  r->set_anchorMax({1, 1});
  r->set_sizeDelta({0, 0});
  return r;
}

// A dropdown at (0, 1000) 200 x 50 whose list opens below it with rows 20 high.
class DropdownTest : public ui_test::UiTest {
 protected:
  DropdownTest() {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* o = MakeImage(canvas->transform(), "Dropdown", 0, 1000, 200, 50)->sceneObject();
    dropdown = o->AddComponent<RowDropdown>();
    caption = SceneObject::Create("Label", o->transform(), true)->AddComponent<Text>();
    Stretch(caption->sceneObject());

    auto* tpl = SceneObject::Create("Template", o->transform(), true);
    UiRect* tr = tpl->rect();
    tr->set_anchorMin({0, 0});
    tr->set_anchorMax({1, 0});
    // With the anchors on the dropdown's bottom edge and the pivot on its own top edge, the list
    // hangs down from y = 1000.
    tr->set_pivot({0.5f, 1});
    tr->set_sizeDelta({0, 300});
    tpl->AddComponent<Image>();
    auto* viewport = SceneObject::Create("Viewport", tpl->transform(), true);
    Stretch(viewport);
    auto* content = SceneObject::Create("Content", viewport->transform(), true);
    UiRect* cr = content->rect();
    cr->set_anchorMin({0, 1});
    cr->set_anchorMax({1, 1});
    cr->set_pivot({0.5f, 1});
    cr->set_sizeDelta({0, 20});
    auto* item = SceneObject::Create("Item", content->transform(), true);
    UiRect* ir = item->rect();
    ir->set_anchorMin({0, 0.5f});
    ir->set_anchorMax({1, 0.5f});
    ir->set_sizeDelta({0, 20});
    item->AddComponent<Image>();
    item->AddComponent<Toggle>();
    auto* itemLabel = SceneObject::Create("Item Label", item->transform(), true);
    Stretch(itemLabel);
    auto* itemText = itemLabel->AddComponent<Text>();
    itemText->set_text("Option");

    dropdown->set_templateRect(tr);
    dropdown->set_captionText(caption);
    dropdown->set_itemText(itemText);
    tpl->SetActive(false);
    dropdown->AddOptions(std::vector<std::string>{"A", "B", "C"});
    // Added after the options, so filling them in cannot put an entry into values.
    dropdown->onValueChanged.AddListener([this](int v) { values.push_back(v); });
    Step();
  }
  RowDropdown* dropdown;
  Text* caption;
  std::vector<int> values;
};

TEST_F(DropdownTest, ValueCountsFromZeroAndIsClampedToTheOptions) {
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(caption->text(), "A");
  // Three options make 2 the highest index, so 5 becomes 2, and the listener is given the clamped
  // value.
  dropdown->set_value(5);
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(caption->text(), "C");
  dropdown->set_value(2);  // unchanged: not reported
  dropdown->SetValueWithoutNotify(0);
  EXPECT_EQ(values, (std::vector<int>{2}));
  dropdown->ClearOptions();
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(caption->text(), "");
  dropdown->set_value(1);  // nothing to choose from
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(values.size(), 1u);
}

TEST_F(DropdownTest, OpeningMakesOneRowPerOptionThroughTheHook) {
  Click({100, 1020});
  ASSERT_TRUE(dropdown->IsExpanded());
  // Each row reached the hook before the dropdown wrote its text.
  EXPECT_EQ(dropdown->created, (std::vector<std::string>{"A|Option", "B|Option", "C|Option"}));
  SceneObject* list = dropdown->dropdownList();
  EXPECT_EQ(list->name(), "Dropdown List");
  auto items = list->GetComponentsInChildren<DropdownItem>();  // active rows only
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1]->sceneObject()->name(), "Item 1: B");
  EXPECT_EQ(items[1]->text()->text(), "B");
  EXPECT_TRUE(items[0]->toggle()->isOn());
  EXPECT_FALSE(items[1]->toggle()->isOn());
  ASSERT_NE(dropdown->blocker(), nullptr);
  // Every component of the template was copied.
  EXPECT_TRUE(log.texts(LogLevel::Warning).empty());
  EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

TEST_F(DropdownTest, PickingARowSetsTheValueAndClosesTheList) {
  Click({100, 1020});
  // The list's top is at y = 1000, so the first row covers 980 to 1000 and the second 960 to 980.
  Click({100, 970});  // the second row
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(values, (std::vector<int>{1}));
  EXPECT_EQ(caption->text(), "B");
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->blockersDestroyed, 1);
  EXPECT_EQ(dropdown->count, 0);
  // IsExpanded is already false, but the list object is expected to be gone only once another
  // frame has run.
  Step();
  EXPECT_EQ(eng().Find("Dropdown List"), nullptr);

  // Reopening starts again from the first option.
  dropdown->created.clear();
  Click({100, 1020});
  EXPECT_EQ(dropdown->created.size(), 3u);
  EXPECT_EQ(dropdown->created.front(), "A|Option");
  EXPECT_TRUE(dropdown->dropdownList()->GetComponentsInChildren<DropdownItem>()[1]->toggle()->isOn());
}

TEST_F(DropdownTest, AClickOutsideTheListHitsTheBlockerAndCloses) {
  Click({100, 1020});
  // The list spans x from 0 to 200, so x = 500 misses both it and the dropdown.
  Click({500, 200});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->blockersDestroyed, 1);
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_TRUE(values.empty());
  Step();
  EXPECT_EQ(eng().Find("Blocker"), nullptr);
}

TEST_F(DropdownTest, ATemplateWithoutAToggleIsRefused) {
  auto* o = MakeImage(dropdown->sceneObject()->transform()->parent(), "Plain", 300, 0, 100, 50)->sceneObject();
  auto* plain = o->AddComponent<Dropdown>();
  auto* tpl = SceneObject::Create("Template", o->transform(), true);
  // This template is a bare rectangle with no Toggle below it, so the click leaves a logged
  // message and no open list.
  plain->set_templateRect(tpl->rect());
  plain->AddOptions(std::vector<std::string>{"x"});
  Click({350, 25});
  EXPECT_FALSE(plain->IsExpanded());
  EXPECT_EQ(log.Count("The dropdown template is not valid."), 1);
}

}  // namespace
