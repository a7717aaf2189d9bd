/*
 * Exposes the frame table to Lua; the count and sprite properties go through the setters, so a
 * script's write makes the rows be cut again.
 */
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "scene/character_data.h"

HOST_LUA_BINDING(CharacterData, luab::kBindHost) {
  using host::CharacterData;
  // The GetSprites lambda returns by value, so a script gets its own copy of the row.
  luab::Class<CharacterData, engine::Behaviour>(L, "CharacterData")
      .Property("hCount", &CharacterData::hCount, &CharacterData::set_hCount)
      .Property("vCount", &CharacterData::vCount, &CharacterData::set_vCount)
      .Property("sprites", &CharacterData::sprites, &CharacterData::set_sprites)
      .Method("GetSprites", [](CharacterData& data, int dir) { return data.GetSprites(dir); });
}
