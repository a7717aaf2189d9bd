/*
 * Exposes UITextAnimation's time and count to Lua as plain fields, so changes apply from the next
 * Update.
 */
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/ui_text_animation.h"

HOST_LUA_BINDING(UITextAnimation, luab::kBindHost) {
  using host::UITextAnimation;
  luab::Class<UITextAnimation, engine::Behaviour>(L, "UITextAnimation")
      .Field("time", &UITextAnimation::time)
      .Field("count", &UITextAnimation::count);
}
