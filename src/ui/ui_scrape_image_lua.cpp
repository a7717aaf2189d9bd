/*
 * Gives Lua scripts the scratch card's settings, callbacks, Reset and pointer handlers. A handler
 * called from a script runs the same code as a real press or release, so OnPointerDown also calls
 * onStart. Brush and the pixel counts are not bound here.
 */
#include "engine/ui/pointer_event_data.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "ui/rect_offset_lua.h"
#include "ui/ui_scrape_image.h"

HOST_LUA_BINDING(UIScrapeImage, luab::kBindHost) {
  using host::UIScrapeImage;
  luab::Class<UIScrapeImage, engine::Behaviour>(L, "UIScrapeImage")
      .Method("Reset", [](UIScrapeImage& s) { s.Reset(); })
      .Method("OnPointerDown", [](UIScrapeImage& s, engine::PointerEventData& e) { s.OnPointerDown(e); })
      .Method("OnPointerUp", [](UIScrapeImage& s, engine::PointerEventData& e) { s.OnPointerUp(e); })
      .Field("padding", &UIScrapeImage::padding)
      .Field("radius", &UIScrapeImage::radius)
      .Field("percent", &UIScrapeImage::percent)
      .Field("onStart", &UIScrapeImage::onStart)
      .Field("onFinish", &UIScrapeImage::onFinish);
}
