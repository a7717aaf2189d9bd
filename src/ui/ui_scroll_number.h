// UIScrollNumber: rolls a column of digits to a result like a slot reel. The scroll view on
// its object holds a vertical list layout at "Viewport/Content" whose rows, made from the
// child "Viewport/Content/Render", show the entries of mList through their text.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/tween/ease.h"

namespace engine {
class ScrollRect;
class Text;
}  // namespace engine

namespace host {

class UILayout;

class UIScrollNumber : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UIScrollNumber"; }

  // Shows "-", count - 1 random digits and result, rolls to the result over `time`
  // seconds and then calls callback. Throws std::logic_error before the first frame or
  // when the list is not a UILayoutVertical.
  void Play(const std::string& result, std::function<void()> callback);
  // After the first frame: vertical scrolling off and the single entry "-".
  void Clear();

  const std::vector<std::string>& entries() const { return mList; }

  int count = 20;
  float time = 1;
  engine::Ease ease = engine::Ease::OutSine;

 protected:
  void Start() override;

 private:
  engine::Ref<engine::ScrollRect> mScroll;
  engine::Ref<UILayout> mLayout;
  std::vector<std::string> mList;
  std::map<int, engine::Ref<engine::Text>> mRenders;  // by the row object's instance id
  bool mIsStart = false;
};

}  // namespace host
