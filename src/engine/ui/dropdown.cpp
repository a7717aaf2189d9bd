/*
 * Shows the current option in a caption and, on a left click, opens a list cloned from a template.
 * SetupTemplate checks and equips the template; Show clones it, clones a row per option from the
 * item inside it, stacks the rows and lays a full-canvas blocker beneath the list. Clicking a row
 * goes through OnSelectItem to set_value and then Hide, while clicking the blocker goes straight
 * to Hide. mList, mItems and mBlocker hold what is open, and mList also stops a second list from
 * opening. OnDisable and OnDestroy take the same objects down.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown_item.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

// An option is {"text": "...", "image": <sprite>} or just its text.
template <>
struct FieldCodec<Dropdown::OptionData> {
  // A bare string sets the text alone and returns early. An object without a text gets an empty
  // one, and without an image it keeps the sprite v already had.
  static void Read(const Json& j, Dropdown::OptionData& v, LoadContext& ctx) {
    if (j.is_string()) {
      v.text = j.get<std::string>();
      return;
    }
    v.text = j.value("text", std::string());
    if (auto it = j.find("image"); it != j.end()) FieldCodec<Ref<Sprite>>::Read(*it, v.image, ctx);
  }
  static Json Write(const Dropdown::OptionData& v, const SaveContext& ctx) {
    return Json{{"text", v.text}, {"image", FieldCodec<Ref<Sprite>>::Write(v.image, ctx)}};
  }
};

struct Dropdown::Fields {
  static constexpr auto templateRect = &Dropdown::mTemplate;
  static constexpr auto captionText = &Dropdown::mCaptionText;
  static constexpr auto captionImage = &Dropdown::mCaptionImage;
  static constexpr auto itemText = &Dropdown::mItemText;
  static constexpr auto itemImage = &Dropdown::mItemImage;
  static constexpr auto options = &Dropdown::mOptions;
  static constexpr auto value = &Dropdown::mValue;
};

HOST_REGISTER_COMPONENT(Dropdown, "Dropdown",
                        .Field<bool>("interactable", Selectable::Fields::interactable)
                            .Field<Ref<Graphic>>("targetGraphic", Selectable::Fields::targetGraphic)
                            .Field("template", Dropdown::Fields::templateRect)
                            .Field("captionText", Dropdown::Fields::captionText)
                            .Field("captionImage", Dropdown::Fields::captionImage)
                            .Field("itemText", Dropdown::Fields::itemText)
                            .Field("itemImage", Dropdown::Fields::itemImage)
                            .Field("options", Dropdown::Fields::options)
                            .Field("value", Dropdown::Fields::value));

// The list's canvas draws above everything else; the blocker just below it.
static constexpr int kListSortingOrder = 30000;

UiRect* Dropdown::templateRect() const { return mTemplate.Get(); }
void Dropdown::set_templateRect(UiRect* rect) {
  mTemplate = Ref<UiRect>(rect);
  // Makes the next Show run SetupTemplate again, since its checks and the item's links were made
  // for the old rectangle.
  mValidTemplate = false;
}
Text* Dropdown::captionText() const { return mCaptionText.Get(); }
void Dropdown::set_captionText(Text* text) {
  mCaptionText = Ref<Text>(text);
  RefreshShownValue();
}
Image* Dropdown::captionImage() const { return mCaptionImage.Get(); }
void Dropdown::set_captionImage(Image* image) {
  mCaptionImage = Ref<Image>(image);
  RefreshShownValue();
}
Text* Dropdown::itemText() const { return mItemText.Get(); }
void Dropdown::set_itemText(Text* text) {
  mItemText = Ref<Text>(text);
  mValidTemplate = false;
}
Image* Dropdown::itemImage() const { return mItemImage.Get(); }
void Dropdown::set_itemImage(Image* image) {
  mItemImage = Ref<Image>(image);
  mValidTemplate = false;
}

// The value is kept, so an index past the new end shows a blank caption.
void Dropdown::set_options(std::vector<OptionData> options) {
  mOptions = std::move(options);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
  mOptions.insert(mOptions.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) mOptions.emplace_back(t);
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  mOptions.clear();
  mValue = 0;
  RefreshShownValue();
}

void Dropdown::Set(int value, bool sendCallback) {
  // With no options the clamp range would be 0 to -1, which std::clamp does not allow. With three
  // options, 7 becomes 2 and -1 becomes 0.
  if (mOptions.empty()) return;
  int next = std::clamp(value, 0, static_cast<int>(mOptions.size()) - 1);
  if (next == mValue) return;
  mValue = next;
  RefreshShownValue();
  if (sendCallback) onValueChanged.Invoke(mValue);
}

void Dropdown::RefreshShownValue() {
  const OptionData* shown = nullptr;
  if (mValue >= 0 && mValue < static_cast<int>(mOptions.size())) shown = &mOptions[static_cast<size_t>(mValue)];
  if (Text* caption = mCaptionText.Get()) caption->set_text(shown ? shown->text : std::string());
  if (Image* image = mCaptionImage.Get()) {
    image->set_sprite(shown ? shown->image.Get() : nullptr);
    image->set_enabled(image->sprite() != nullptr);
  }
}

// Returns true when the template can be cloned. A failure leaves mValidTemplate false, so the next
// Show checks and logs again.
bool Dropdown::SetupTemplate() {
  mValidTemplate = false;
  UiRect* tpl = mTemplate.Get();
  if (!tpl) {
    Log::Error("The dropdown template is not assigned. The template needs to be assigned and must have a child "
               "object with a Toggle component serving as the item.");
    return false;
  }
  SceneObject* tplObject = tpl->sceneObject();
  Toggle* itemToggle = tplObject->GetComponentInChildren<Toggle>(true);
  std::string problem;
  // The toggle may not sit on the template itself: the item is cloned inside the list, and its
  // parent is resized to hold the rows.
  if (!itemToggle || itemToggle->sceneObject() == tplObject)
    problem = "The template must have a child object with a Toggle component serving as the item.";
  else if (!itemToggle->transform()->parent()->AsRect())
    problem = "The child object with a Toggle component (the item) must have a UI rectangle on its parent.";
  else if (mItemText && !mItemText->transform()->IsChildOf(itemToggle->transform()))
    problem = "The item text must be on the item object or children of it.";
  else if (mItemImage && !mItemImage->transform()->IsChildOf(itemToggle->transform()))
    problem = "The item image must be on the item object or children of it.";
  if (!problem.empty()) {
    Log::Error("The dropdown template is not valid. " + problem);
    tplObject->SetActive(false);
    return false;
  }
  SceneObject* itemObject = itemToggle->sceneObject();
  // An existing DropdownItem is reused. Show reads the text, image and toggle of a row back
  // through this component.
  auto* item = itemObject->GetComponent<DropdownItem>();
  if (!item) item = itemObject->AddComponent<DropdownItem>();
  item->set_text(mItemText.Get());
  item->set_image(mItemImage.Get());
  item->set_toggle(itemToggle);
  auto* canvas = tplObject->GetComponent<Canvas>();
  if (!canvas) canvas = tplObject->AddComponent<Canvas>();
  canvas->set_overrideSorting(true);
  canvas->set_sortingOrder(kListSortingOrder);
  if (!tplObject->GetComponent<GraphicRaycaster>()) tplObject->AddComponent<GraphicRaycaster>();
  if (!tplObject->GetComponent<CanvasGroup>()) tplObject->AddComponent<CanvasGroup>();
  tplObject->SetActive(false);
  mValidTemplate = true;
  return true;
}

void Dropdown::Show() {
  if (!IsActive() || !IsInteractable() || mList) return;
  Canvas* root = nullptr;
  // Finds the nearest active canvas, on this object or above, and takes its root as the blocker's
  // parent.
  for (Transform* t = transform(); t && !root; t = t->parent())
    for (Canvas* c : t->sceneObject()->GetComponents<Canvas>())
      if (c->IsActiveAndEnabled()) {
        root = c->rootCanvas();
        break;
      }
  if (!root) return;
  if (!mValidTemplate && !SetupTemplate()) return;

  SceneObject* tplObject = mTemplate->sceneObject();
  // The template is active just while the list is built from it; the exits below switch it off
  // again.
  tplObject->SetActive(true);
  SceneObject* list = CreateDropdownList(tplObject);
  if (!list) {
    tplObject->SetActive(false);
    return;
  }
  list->set_name("Dropdown List");
  list->transform()->SetParent(tplObject->transform()->parent(), false);
  list->SetActive(true);
  mList = Ref<SceneObject>(list);

  auto* itemTemplate = list->GetComponentInChildren<DropdownItem>(true);
  if (!itemTemplate || !itemTemplate->transform()->parent()) {
    Log::Error("The dropdown list has no item");
    DestroyListNow();
    tplObject->SetActive(false);
    return;
  }
  // The item inside the cloned list, not the one in the template, is the model for the rows.
  SceneObject* itemObject = itemTemplate->sceneObject();
  Transform* rowParent = itemObject->transform()->parent();
  itemObject->SetActive(true);
  const float itemHeight = itemTemplate->rectTransform() ? itemTemplate->rectTransform()->rect().height : 0;

  mItems.clear();
  // The listeners hold Refs and test them, so a click that arrives after the dropdown is gone does
  // nothing.
  Ref<Dropdown> self(this);
  for (size_t i = 0; i < mOptions.size(); ++i) {
    SceneObject* row = CreateItem(itemObject);
    if (!row) continue;
    auto* item = row->GetComponent<DropdownItem>();
    if (!item) {
      Log::Error("A dropdown row has no DropdownItem");
      Destroy(row);
      continue;
    }
    row->transform()->SetParent(rowParent, false);
    row->SetActive(true);
    row->set_name("Item " + std::to_string(mItems.size()) + ": " + mOptions[i].text);
    if (Toggle* t = item->toggle()) t->SetIsOnWithoutNotify(false);
    if (Text* t = item->text()) t->set_text(mOptions[i].text);
    if (Image* img = item->image()) {
      img->set_sprite(mOptions[i].image.Get());
      img->set_enabled(img->sprite() != nullptr);
    }
    mItems.emplace_back(item);
    if (Toggle* t = item->toggle()) {
      // The starting state is set silently and before the listener is added; otherwise opening the
      // list would count as a choice.
      t->SetIsOnWithoutNotify(mValue == static_cast<int>(i));
      Ref<Toggle> toggle(t);
      t->onValueChanged.AddListener([self, toggle](bool) {
        if (Dropdown* d = self.Get()) d->OnSelectItem(toggle.Get());
      });
    }
  }

  // Rows stack down from the top of the content, one row high each.
  const int count = static_cast<int>(mItems.size());
  if (UiRect* content = rowParent->AsRect()) {
    Vector2 size = content->sizeDelta();
    // Three rows of height 20 make the content 60 high; the width is left alone.
    content->set_sizeDelta({size.x, itemHeight * static_cast<float>(count)});
  }
  for (int i = 0; i < count; ++i) {
    UiRect* r = mItems[static_cast<size_t>(i)] ? mItems[static_cast<size_t>(i)]->rectTransform() : nullptr;
    if (!r) continue;
    // Rows are anchored to the bottom edge and counted from there: with three rows of 20 and pivot
    // 0.5, row 0 sits at 40 + 10 = 50 and row 2 at 10.
    r->set_anchorMin({r->anchorMin().x, 0});
    r->set_anchorMax({r->anchorMax().x, 0});
    r->set_anchoredPosition({r->anchoredPosition().x,
                             itemHeight * static_cast<float>(count - 1 - i) + itemHeight * r->pivot().y});
    r->set_sizeDelta({r->sizeDelta().x, itemHeight});
  }

  // The model row stays in the list but hidden, so it does not show as an extra option.
  itemObject->SetActive(false);
  tplObject->SetActive(false);
  // Made last, because CreateBlocker reads the sorting order from the canvas of mList.
  mBlocker = Ref<SceneObject>(CreateBlocker(root));
}

void Dropdown::Hide() {
  if (mList) DestroyListNow();
  if (SceneObject* b = mBlocker.Get()) DestroyBlocker(b);
  mBlocker.Reset();
  // Hands the selection back to the dropdown, as the row that was clicked goes away with the list.
  if (IsActive()) Select();
}

// Rows are passed to DestroyItem while the list still exists, then the list itself goes. With
// nothing open it does nothing, so Hide, OnDisable and OnDestroy may call it in turn.
void Dropdown::DestroyListNow() {
  for (auto& item : mItems)
    if (DropdownItem* i = item.Get()) DestroyItem(i->sceneObject());
  mItems.clear();
  if (SceneObject* list = mList.Get()) DestroyDropdownList(list);
  mList.Reset();
}

void Dropdown::OnSelectItem(Toggle* toggle) {
  if (!toggle) return;
  // Clicking the row already chosen turns its toggle off; this turns it back on without a second
  // callback, and the list still closes.
  if (!toggle->isOn()) toggle->SetIsOnWithoutNotify(true);
  int selected = -1;
  for (size_t i = 0; i < mItems.size(); ++i)
    if (mItems[i] && mItems[i]->toggle() == toggle) selected = static_cast<int>(i);
  if (selected < 0) return;
  set_value(selected);
  Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  Show();
}

SceneObject* Dropdown::CreateDropdownList(SceneObject* listTemplate) {
  Transform* parent = listTemplate->transform()->parent();
  return Instantiate(listTemplate, parent);
}

void Dropdown::DestroyDropdownList(SceneObject* list) { Destroy(list); }

SceneObject* Dropdown::CreateItem(SceneObject* itemTemplate) {
  return Instantiate(itemTemplate, itemTemplate->transform()->parent());
}

// Rows are children of the list and are destroyed with it, so nothing is left to do here.
void Dropdown::DestroyItem(SceneObject*) {}

SceneObject* Dropdown::CreateBlocker(Canvas* rootCanvas) {
  SceneObject* blocker = SceneObject::Create("Blocker", rootCanvas->transform(), true);
  UiRect* r = blocker->rect();
  // Anchors at opposite corners with no extra size stretch the blocker over the whole root canvas.
  r->set_anchorMin({0, 0});
  r->set_anchorMax({1, 1});
  r->set_sizeDelta({0, 0});
  r->set_anchoredPosition({0, 0});
  auto* canvas = blocker->AddComponent<Canvas>();
  canvas->set_overrideSorting(true);
  Canvas* listCanvas = mList ? mList->GetComponent<Canvas>() : nullptr;
  // One below the list, 29999 for a list at 30000, so clicks on rows reach the list and clicks
  // elsewhere land on the blocker.
  canvas->set_sortingOrder(listCanvas ? listCanvas->sortingOrder() - 1 : kListSortingOrder - 1);
  blocker->AddComponent<GraphicRaycaster>();
  blocker->AddComponent<Image>()->set_color(Color::clear());
  Ref<Dropdown> self(this);
  blocker->AddComponent<Button>()->onClick.AddListener([self] {
    if (Dropdown* d = self.Get()) d->Hide();
  });
  return blocker;
}

void Dropdown::DestroyBlocker(SceneObject* blocker) { Destroy(blocker); }

void Dropdown::Awake() {
  if (UiRect* tpl = mTemplate.Get()) tpl->sceneObject()->SetActive(false);
}

// Registered fields are bound to the members and not to the setters, so the caption gets its first
// refresh here.
void Dropdown::Start() { RefreshShownValue(); }

// Clears the list and blocker without Hide, which could select the control while it is being
// disabled.
void Dropdown::OnDisable() {
  DestroyListNow();
  if (SceneObject* b = mBlocker.Get()) DestroyBlocker(b);
  mBlocker.Reset();
  Selectable::OnDisable();
}

void Dropdown::OnDestroy() {
  DestroyListNow();
  if (SceneObject* b = mBlocker.Get()) DestroyBlocker(b);
  mBlocker.Reset();
}

}  // namespace engine
