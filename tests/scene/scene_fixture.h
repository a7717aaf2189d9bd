// The map scene's tests: a running engine with an event system (manual clock, pinned wall
// clock), a Lua state with every binding, and builders for characters and maps whose
// scene-set fields are filled before the components' creation step, as a scene load does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_store.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/core/scene_object.h"
#include "engine/world/box_collider_2d.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/tile_map.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_convert.h"
#include "lua/bridge/lua_function.h"
#include "lua/bridge/lua_runtime.h"
#include "lua/bridge/lua_state.h"
#include "scene/character_animation.h"
#include "scene/character_data.h"
#include "scene/main_character_animation.h"
#include "scene/scene_controller.h"
#include "ui/ui_sprite_render_animation.h"
#include "ui_engine/ui_fixture.h"

namespace scene_test {

using namespace host;

class SceneTest : public ui_test::UiTest {
 protected:
  SceneTest() {
    lua.OpenLibs();
    luab::RegisterAllBindings(lua.L());
    Run(R"(
      calls = {}
      -- "name arg arg ...": vectors as x,y (x,y,z when z is not 0), whole numbers in full.
      function describe(name, ...)
        local parts = {name}
        for i = 1, select('#', ...) do
          local v = select(i, ...)
          if type(v) == 'table' then
            local t = string.format('%g,%g', v.x, v.y)
            if v.z and v.z ~= 0 then t = t .. string.format(',%g', v.z) end
            parts[#parts + 1] = t
          elseif type(v) == 'number' and v == math.floor(v) and math.abs(v) < 1e15 then
            parts[#parts + 1] = string.format('%.0f', v)
          elseif type(v) == 'number' then
            parts[#parts + 1] = string.format('%g', v)
          else
            parts[#parts + 1] = tostring(v)
          end
        end
        return table.concat(parts, ' ')
      end
    )");
  }
  ~SceneTest() override {
    for (engine::SceneObject* root : eng().RootObjects()) eng().DestroyImmediate(root);
    engine::AssetStore::Instance().Clear();
  }

  // One frame of dt seconds on both the engine clock and the wall clock.
  void Frame(double dt) {
    wallClock.Advance(static_cast<int64_t>(dt * 1000 + 0.5));
    Step(dt);
  }
  void Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }

  lua_State* L() { return lua.L(); }
  void Run(const std::string& code) { ASSERT_TRUE(lua.DoString(code)) << Errors(); }
  template <class T>
  T Eval(const std::string& expr) {
    std::string code = "return " + expr;
    if (luaL_loadstring(L(), code.c_str()) != 0 || !luab::PCall(L(), 0, 1)) {
      ADD_FAILURE() << "cannot evaluate " << expr << ": " << Errors();
      return T{};
    }
    T value = luab::Stack<T>::Read(L(), -1);
    lua_pop(L(), 1);
    return value;
  }
  template <class T>
  void SetGlobal(const char* name, const T& value) {
    luab::Push(L(), value);
    lua_setglobal(L(), name);
  }
  // The function a chunk returns.
  luab::LuaFunction Function(const std::string& code) {
    if (luaL_loadstring(L(), code.c_str()) != 0 || !luab::PCall(L(), 0, 1)) {
      ADD_FAILURE() << "cannot make a function: " << Errors();
      return {};
    }
    luab::LuaFunction fn(L(), -1);
    lua_pop(L(), 1);
    return fn;
  }
  // A script handler that appends "name arg ..." to the global `calls` (see describe).
  luab::LuaFunction Recorder(const std::string& name) {
    return Function("return function(...) calls[#calls + 1] = describe('" + name + "', ...) end");
  }
  // The wall clock's milliseconds as a report writes them.
  std::string Now() const { return std::to_string(wallClock.NowMillis()); }
  // The recorded calls since the last take.
  std::vector<std::string> TakeCalls() {
    auto out = Eval<std::vector<std::string>>("calls");
    Run("calls = {}");
    return out;
  }
  std::string Errors() const {
    std::string out;
    for (auto& line : log.texts(engine::LogLevel::Error)) out += line + "\n";
    return out;
  }

  static engine::Sprite* MakeSprite(const std::string& name) {
    auto t = std::make_unique<engine::Texture>(4, 4, engine::TextureFormat::RGBA32, name);
    engine::Texture* tex = engine::AssetStore::Instance().Adopt(std::move(t));
    return engine::AssetStore::Instance().Adopt(std::make_unique<engine::Sprite>(
        engine::Ref<engine::Texture>(tex), engine::Rect(0, 0, 4, 4), engine::Vector2{0.5f, 0.5f}, 100.0f, name));
  }
  // hCount × vCount sprites named "r<row>c<column>".
  static CharacterData::SpriteList MakeFrames(int hCount, int vCount) {
    CharacterData::SpriteList frames;
    for (int r = 0; r < vCount; ++r)
      for (int c = 0; c < hCount; ++c) frames.emplace_back(MakeSprite("r" + std::to_string(r) + "c" + std::to_string(c)));
    return frames;
  }
  // The row of the sprite a renderer shows, -1 for none.
  static int RowShown(const engine::SpriteRenderer* renderer) {
    engine::Sprite* s = renderer ? renderer->sprite().Get() : nullptr;
    return s ? s->name()[1] - '0' : -1;
  }

  // A map character: body renderer and frames on the object, a shadow child, a collider,
  // and the character component T made with its scene-set fields.
  template <class T>
  struct Character {
    engine::SceneObject* object = nullptr;
    T* chr = nullptr;
    UISpriteRenderAnimation* anim = nullptr;
    engine::SpriteRenderer* body = nullptr;
    engine::SpriteRenderer* shadow = nullptr;
    CharacterData* data = nullptr;
  };
  template <class T>
  Character<T> MakeCharacter(const std::string& name, engine::Vector3 at, engine::Transform* parent = nullptr) {
    Character<T> c;
    engine::SceneObject* o = engine::SceneObject::Create(name, parent);
    c.object = o;
    o->SetActive(false);
    o->transform()->set_localPosition(at);
    c.body = o->AddComponent<engine::SpriteRenderer>();
    c.anim = o->AddComponent<UISpriteRenderAnimation>();
    c.data = o->AddComponent<CharacterData>();
    c.data->set_sprites(MakeFrames(4, 4));
    o->AddComponent<engine::BoxCollider2D>()->set_size({0.5f, 0.5f});
    c.shadow = engine::SceneObject::Create("shadow", o->transform())->AddComponent<engine::SpriteRenderer>();
    T* chr = o->AddComponent<T>();
    c.chr = chr;
    chr->anim = c.anim;
    chr->shadow = c.shadow;
    chr->character = c.data;
    o->SetActive(true);
    return c;
  }

  // A map of w × h cells at `origin` with obstacle tiles at `walls`, a collider over it,
  // and a main character at `heroAt` (local to the map), moving at `speed`.
  struct Map {
    engine::SceneObject* root = nullptr;
    SceneController* controller = nullptr;
    engine::TileMap* obstacles = nullptr;
    Character<MainCharacterAnimation> hero;
  };
  Map MakeMap(int w, int h, const std::vector<engine::Vector3Int>& walls, engine::Vector3 heroAt,
              engine::Vector3 origin = {}, float speed = 1) {
    Map m;
    m.root = engine::SceneObject::Create("map");
    m.root->transform()->set_localPosition(origin);
    m.hero = MakeCharacter<MainCharacterAnimation>("hero", heroAt, m.root->transform());
    auto* blockObject = engine::SceneObject::Create("block", m.root->transform());
    m.obstacles = blockObject->AddComponent<engine::TileMap>();
    for (const engine::Vector3Int& cell : walls) m.obstacles->SetTile(cell, engine::Tile{"wall", nullptr});
    m.root->SetActive(false);
    auto* box = m.root->AddComponent<engine::BoxCollider2D>();
    box->set_size({static_cast<float>(w), static_cast<float>(h)});
    box->set_offset({w / 2.0f, h / 2.0f});
    m.controller = m.root->AddComponent<SceneController>();
    m.controller->size = {static_cast<float>(w), static_cast<float>(h)};
    m.controller->block = m.obstacles;
    m.controller->mainCharacter = m.hero.chr;
    m.controller->speed = speed;
    m.root->SetActive(true);
    return m;
  }

  luab::LuaState lua;
};

}  // namespace scene_test
