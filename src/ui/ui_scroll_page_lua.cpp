/*
 * Exposes UIScrollPage to Lua as a class derived from engine::Behaviour, so that scripts can call
 * its page move and drag handlers and reach its settings and callbacks.
 */
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/scroll_rect.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_scroll_page.h"

HOST_LUA_BINDING(UIScrollPage, luab::kBindHost) {
  using host::UIScrollPage;
  // Fields are bound straight to the members: assigning currentPage from Lua only stores the
  // number, while MoveToPage runs the C++ method. The drag handlers take the event by reference,
  // so a script has to pass an event object.
  luab::Class<UIScrollPage, engine::Behaviour>(L, "UIScrollPage")
      .Method("MoveToPage", [](UIScrollPage& s, int page) { s.MoveToPage(page); })
      .Method("OnBeginDrag", [](UIScrollPage& s, engine::PointerEventData& e) { s.OnBeginDrag(e); })
      .Method("OnEndDrag", [](UIScrollPage& s, engine::PointerEventData& e) { s.OnEndDrag(e); })
      .Field("target", &UIScrollPage::target)
      .Field("position", &UIScrollPage::position)
      .Field("startPosition", &UIScrollPage::startPosition)
      .Field("viewWidth", &UIScrollPage::viewWidth)
      .Field("currentPage", &UIScrollPage::currentPage)
      .Field("nextPageThreshold", &UIScrollPage::nextPageThreshold)
      .Field("springStrength", &UIScrollPage::springStrength)
      .Field("offset", &UIScrollPage::offset)
      .Field("isAbsolute", &UIScrollPage::isAbsolute)
      .Field("onBegin", &UIScrollPage::onBegin)
      .Field("onEnd", &UIScrollPage::onEnd)
      .Field("onFinish", &UIScrollPage::onFinish);
}
