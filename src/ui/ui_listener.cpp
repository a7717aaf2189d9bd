#include "ui/ui_listener.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "ui/component_get.h"

HOST_REGISTER_COMPONENT(host::UIListener, "UIListener", );

namespace host {

UIListener* UIListener::Get(engine::SceneObject* go) { return GetOrAddComponent<UIListener>(go); }
UIListener* UIListener::Get(engine::Component* target) { return GetOrAddComponent<UIListener>(target); }

UIListener* UIListener::Get(engine::SceneObject* go, LuaValue value) {
  UIListener* l = Get(go);
  if (l) l->data = std::move(value);
  return l;
}

UIListener* UIListener::Get(engine::Component* target, LuaValue value) {
  UIListener* l = Get(target);
  if (l) l->data = std::move(value);
  return l;
}

template <class V>
void UIListener::Send(bool submit, const V& value) {
  // Copies, so a script that destroys this listener in the call leaves them intact.
  luab::LuaFunction fn = submit ? onSubmit : onChange;
  if (!fn) return;
  LuaValue d = data;
  fn.Call(value, d);
}

void UIListener::Start() { Wire(); }

namespace {

// Routes a control's value-changed event to the listener and returns the undo.
template <class Control, class V>
std::function<void()> Route(Control* control, engine::Event<V>& event, std::function<void(V)> fn) {
  engine::ListenerId id = event.AddListener(std::move(fn));
  engine::Ref<Control> ref(control);
  engine::Event<V>* ev = &event;
  return [ref, ev, id] {
    if (ref) ev->RemoveListener(id);
  };
}

}  // namespace

void UIListener::Wire() {
  engine::SceneObject* go = sceneObject();
  engine::Ref<UIListener> self(this);
  if (auto* input = go->GetComponent<engine::InputField>()) {
    std::function<void()> undoChange, undoSubmit;
    if (onChange)
      undoChange = Route<engine::InputField, const std::string&>(input, input->onValueChanged,
                                                                  [self](const std::string& text) {
                                                                    if (UIListener* l = self.Get()) l->Send(false, text);
                                                                  });
    if (onSubmit)
      undoSubmit = Route<engine::InputField, const std::string&>(input, input->onEndEdit,
                                                                  [self](const std::string& text) {
                                                                    if (UIListener* l = self.Get()) l->Send(true, text);
                                                                  });
    mUnwire = [undoChange, undoSubmit] {
      if (undoChange) undoChange();
      if (undoSubmit) undoSubmit();
    };
  } else if (auto* slider = go->GetComponent<engine::Slider>()) {
    mUnwire = Route<engine::Slider, float>(slider, slider->onValueChanged, [self](float v) {
      if (UIListener* l = self.Get()) l->Send(false, v);
    });
  } else if (auto* toggle = go->GetComponent<engine::Toggle>()) {
    mUnwire = Route<engine::Toggle, bool>(toggle, toggle->onValueChanged, [self](bool on) {
      if (UIListener* l = self.Get()) l->Send(false, on);
    });
  } else if (auto* scroll = go->GetComponent<engine::ScrollRect>()) {
    mUnwire = Route<engine::ScrollRect, engine::Vector2>(scroll, scroll->onValueChanged, [self](engine::Vector2 p) {
      if (UIListener* l = self.Get()) l->Send(false, p);
    });
  } else if (auto* dropdown = go->GetComponent<engine::Dropdown>()) {
    mUnwire = Route<engine::Dropdown, int>(dropdown, dropdown->onValueChanged, [self](int index) {
      if (UIListener* l = self.Get()) l->Send(false, index);
    });
  }
}

void UIListener::OnDestroy() {
  if (mUnwire) mUnwire();
  mUnwire = nullptr;
  onChange.Dispose();
  onSubmit.Dispose();
  data = LuaValue();
}

}  // namespace host
