// A running engine with an event system and overlay-canvas helpers (ui_engine's fixture)
// and a Lua state with every binding, for tests of the engine types as scripts see them.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/assets/asset_store.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/services/armature/armature_factory.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_convert.h"
#include "lua/bridge/lua_runtime.h"
#include "lua/bridge/lua_state.h"
#include "ui_engine/ui_fixture.h"

namespace englua_test {

class EngineLuaTest : public ui_test::UiTest {
 protected:
  EngineLuaTest() {
    lua.OpenLibs();
    luab::RegisterAllBindings(lua.L());
  }
  ~EngineLuaTest() override {
    engine::ArmatureFactory::Shared().Clear();
    engine::AssetStore::Instance().Clear();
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

  // Runs code that must fail; returns the one error line it logged.
  std::string ErrorOf(const std::string& code) {
    log.Clear();
    EXPECT_FALSE(lua.DoString(code)) << code;
    auto errors = log.texts(engine::LogLevel::Error);
    EXPECT_EQ(errors.size(), 1u) << Errors();
    return errors.empty() ? std::string() : errors.back();
  }

  std::string Errors() const {
    std::string out;
    for (auto& line : log.texts(engine::LogLevel::Error)) out += line + "\n";
    return out;
  }

  // A sprite showing the rectangle of a new w x h texture, 100 texels per unit.
  static engine::Sprite* MakeSprite(const std::string& name, int w, int h, engine::Rect rect) {
    auto* texture = engine::AssetStore::Instance().Adopt(
        std::make_unique<engine::Texture>(w, h, engine::TextureFormat::RGBA32, name));
    return engine::AssetStore::Instance().Adopt(std::make_unique<engine::Sprite>(
        engine::Ref<engine::Texture>(texture), rect, engine::Vector2{0.5f, 0.5f}, 100.0f, name));
  }

  luab::LuaState lua;
};

}  // namespace englua_test
