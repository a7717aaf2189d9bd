// DragListener: tells a script about drags of its object and drops onto it:
// onBeginDrag(object, record), onDrag(object, record, local position), onEndDrag(object,
// record), onDrop(object, record).
//
// The local position of a drag is the pointer in the reference rectangle `parent` (on
// first use, the rectangle of the object's parent), seen through the event's enter
// camera; it is kept in `pos`, which keeps its last value when the conversion fails.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/event_handlers.h"
#include "lua/bridge/lua_function.h"

namespace host {

class DragListener : public engine::Behaviour,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IDropHandler {
 public:
  const char* TypeName() const override { return "DragListener"; }

  static DragListener* Get(engine::SceneObject* go);
  static DragListener* Get(engine::Component* target);

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnDrop(engine::PointerEventData& eventData) override;

  luab::LuaFunction onBeginDrag;
  luab::LuaFunction onDrag;
  luab::LuaFunction onEndDrag;
  luab::LuaFunction onDrop;
  engine::Ref<engine::UiRect> parent;
  engine::Vector2 pos;

 protected:
  void OnDestroy() override;
};

}  // namespace host
