#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_infinite_scroller.h"

HOST_LUA_BINDING(UIInfiniteScroller, luab::kBindHost) {
  using host::UIInfiniteScroller;
  luab::Class<UIInfiniteScroller, engine::Behaviour>(L, "UIInfiniteScroller")
      .Method("Play", [](UIInfiniteScroller& s) { s.Play(); })
      .Method("Stop", [](UIInfiniteScroller& s) { s.Stop(); })
      .Field("speed", &UIInfiniteScroller::speed);
}
