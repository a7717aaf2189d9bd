/*
 * Lets Lua scripts roll and clear the number column and set its length, duration and easing. Play
 * has two forms; the one without a callback passes an empty function, which the native Play tests
 * for before use.
 */
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_scroll_number.h"

HOST_LUA_BINDING(UIScrollNumber, luab::kBindHost) {
  using host::UIScrollNumber;
  luab::Class<UIScrollNumber, engine::Behaviour>(L, "UIScrollNumber")
      .Method("Play",
              [](UIScrollNumber& n, std::string result, std::function<void()> callback) {
                n.Play(result, std::move(callback));
              })
      .Method("Play", [](UIScrollNumber& n, std::string result) { n.Play(result, {}); })
      .Method("Clear", [](UIScrollNumber& n) { n.Clear(); })
      .Field("count", &UIScrollNumber::count)
      .Field("time", &UIScrollNumber::time)
      .Field("ease", &UIScrollNumber::ease);
}
