// A running engine with an event system and helpers to build overlay canvases, place
// rectangles in screen pixels and drive the pointer one frame at a time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "support/engine_fixture.h"

namespace ui_test {

// Writes every pointer event it takes as "<object>:<event>".
class Recorder : public engine::Behaviour,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IDropHandler {
 public:
  std::vector<std::string>* log = nullptr;
  bool handlesDrag = true;
  engine::Ref<engine::SceneObject> lastDropped;

  void OnPointerEnter(engine::PointerEventData&) override { Write("Enter"); }
  void OnPointerExit(engine::PointerEventData&) override { Write("Exit"); }
  void OnPointerDown(engine::PointerEventData&) override { Write("Down"); }
  void OnPointerUp(engine::PointerEventData&) override { Write("Up"); }
  void OnPointerClick(engine::PointerEventData& e) override { Write("Click" + std::to_string(e.clickCount)); }
  void OnBeginDrag(engine::PointerEventData&) override { Write("BeginDrag"); }
  void OnDrag(engine::PointerEventData&) override { Write("Drag"); }
  void OnEndDrag(engine::PointerEventData&) override { Write("EndDrag"); }
  void OnDrop(engine::PointerEventData& e) override {
    lastDropped = e.pointerDrag;
    Write("Drop");
  }

 private:
  void Write(const std::string& what) {
    if (log) log->push_back(sceneObject()->name() + ":" + what);
  }
};

// Takes clicks only.
class ClickCounter : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  int clicks = 0;
  void OnPointerClick(engine::PointerEventData&) override { ++clicks; }
};

class UiTest : public testing_support::EngineTest {
 protected:
  UiTest() {
    auto* es = engine::SceneObject::Create("EventSystem");
    events = es->AddComponent<engine::EventSystem>();
  }
  // Handlers write to this fixture's log while the tree goes; take the tree down first.
  ~UiTest() override {
    for (engine::SceneObject* root : eng().RootObjects()) eng().DestroyImmediate(root);
  }

  // An overlay canvas (world space = screen pixels) with a raycaster.
  engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    auto* o = engine::SceneObject::Create(name, nullptr, true);
    auto* c = o->AddComponent<engine::Canvas>();
    c->set_sortingOrder(sortingOrder);
    o->AddComponent<engine::GraphicRaycaster>();
    return c;
  }

  // A UI object whose rectangle covers [x, x + w) x [y, y + h) in screen pixels, for
  // a parent that fills the screen (or sits at the lower-left of it).
  static engine::SceneObject* MakeRect(engine::Transform* parent, const std::string& name, float x, float y, float w,
                                       float h) {
    auto* o = engine::SceneObject::Create(name, parent, true);
    engine::UiRect* r = o->rect();
    r->set_anchorMin({0, 0});
    r->set_anchorMax({0, 0});
    r->set_pivot({0, 0});
    r->set_anchoredPosition({x, y});
    r->set_sizeDelta({w, h});
    return o;
  }

  static engine::Image* MakeImage(engine::Transform* parent, const std::string& name, float x, float y, float w,
                                  float h) {
    return MakeRect(parent, name, x, y, w, h)->AddComponent<engine::Image>();
  }

  Recorder* AddRecorder(engine::SceneObject* o) {
    auto* r = o->AddComponent<Recorder>();
    r->log = &log_;
    return r;
  }

  void Down(engine::Vector2 p) {
    eng().input().InjectPointerDown(p);
    Step();
  }
  void Move(engine::Vector2 p) {
    eng().input().InjectPointerMove(p);
    Step();
  }
  void Up(engine::Vector2 p) {
    eng().input().InjectPointerUp(p);
    Step();
  }
  void Click(engine::Vector2 p) {
    Down(p);
    Up(p);
  }
  // Events recorded since the last call.
  std::vector<std::string> Take() {
    auto out = std::move(log_);
    log_.clear();
    return out;
  }

  engine::EventSystem* events = nullptr;
  std::vector<std::string> log_;
};

}  // namespace ui_test
