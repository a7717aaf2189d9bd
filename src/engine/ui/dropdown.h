// A control showing one of a list of options (text and sprite); a click opens the list
// made from the template, picking a row sets the value (counted from 0) and closes it.
//
// The template is an (inactive) object below the dropdown holding a Toggle on the row
// object; itemText and itemImage lie on that row. Opening copies the template as
// "Dropdown List", makes one row per option with CreateItem and puts a click blocker over
// the rest of the root canvas with CreateBlocker (a click on it closes the list).
// Subclasses may override the Create and Destroy hooks; the dropdown fills a row's text
// and image after CreateItem returns it.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/ui/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Canvas;
class DropdownItem;
class Image;
class Text;
class Toggle;
class UiRect;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    Ref<Sprite> image;
    OptionData() = default;
    OptionData(std::string text_, Sprite* image_ = nullptr) : text(std::move(text_)), image(image_) {}
  };

  const char* TypeName() const override { return "Dropdown"; }

  UiRect* templateRect() const;
  void set_templateRect(UiRect* rect);
  Text* captionText() const;
  void set_captionText(Text* text);
  Image* captionImage() const;
  void set_captionImage(Image* image);
  Text* itemText() const;
  void set_itemText(Text* text);
  Image* itemImage() const;
  void set_itemImage(Image* image);

  const std::vector<OptionData>& options() const { return mOptions; }
  void set_options(std::vector<OptionData> options);
  void AddOptions(const std::vector<OptionData>& options);
  void AddOptions(const std::vector<std::string>& texts);
  // Empties the options; the value goes back to 0.
  void ClearOptions();

  // Counted from 0; a set is clamped to the options and reported when it changes. Nothing
  // happens without options.
  int value() const { return mValue; }
  void set_value(int value) { Set(value, true); }
  void SetValueWithoutNotify(int value) { Set(value, false); }
  // Shows the chosen option in the caption.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return mList.Get() != nullptr; }
  SceneObject* dropdownList() const { return mList.Get(); }
  SceneObject* blocker() const { return mBlocker.Get(); }

  Event<int> onValueChanged;

  void OnPointerClick(PointerEventData& eventData) override;

  struct Fields;

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Hooks of the open list.
  virtual SceneObject* CreateDropdownList(SceneObject* listTemplate);
  virtual void DestroyDropdownList(SceneObject* list);
  // A new row made from the row template; the dropdown parents it, names it and fills
  // its text and image afterwards.
  virtual SceneObject* CreateItem(SceneObject* itemTemplate);
  virtual void DestroyItem(SceneObject* item);
  // The full-screen click catcher placed over rootCanvas below the list.
  virtual SceneObject* CreateBlocker(Canvas* rootCanvas);
  virtual void DestroyBlocker(SceneObject* blocker);

 private:
  void Set(int value, bool sendCallback);
  bool SetupTemplate();
  void OnSelectItem(Toggle* toggle);
  void DestroyListNow();

  Ref<UiRect> mTemplate;
  Ref<Text> mCaptionText;
  Ref<Image> mCaptionImage;
  Ref<Text> mItemText;
  Ref<Image> mItemImage;
  std::vector<OptionData> mOptions;
  int mValue = 0;

  bool mValidTemplate = false;
  Ref<SceneObject> mList;
  Ref<SceneObject> mBlocker;
  std::vector<Ref<DropdownItem>> mItems;
};

}  // namespace engine
