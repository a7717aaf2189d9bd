// A running engine on the manual clock with a Lua state that has every binding, for the
// widgets that scripts drive and that call script handlers; plus small asset makers.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/assets/asset_store.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_convert.h"
#include "lua/bridge/lua_function.h"
#include "lua/bridge/lua_runtime.h"
#include "lua/bridge/lua_state.h"
#include "support/engine_fixture.h"

namespace uikit_test {

class ScriptedUiTest : public testing_support::EngineTest {
 protected:
  ScriptedUiTest() {
    lua.OpenLibs();
    luab::RegisterAllBindings(lua.L());
  }
  ~ScriptedUiTest() override {
    for (engine::SceneObject* root : eng().RootObjects()) eng().DestroyImmediate(root);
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
  // The function a chunk returns ("return function(go) ... end").
  luab::LuaFunction Function(const std::string& code) {
    if (luaL_loadstring(L(), code.c_str()) != 0 || !luab::PCall(L(), 0, 1)) {
      ADD_FAILURE() << "cannot make a function: " << Errors();
      return {};
    }
    luab::LuaFunction fn(L(), -1);
    lua_pop(L(), 1);
    return fn;
  }
  std::string Errors() const {
    std::string out;
    for (auto& line : log.texts(engine::LogLevel::Error)) out += line + "\n";
    return out;
  }

  static engine::Texture* MakeTexture(int w, int h, engine::Color32 fill = {255, 255, 255, 255},
                                      const std::string& name = "") {
    auto t = std::make_unique<engine::Texture>(w, h, engine::TextureFormat::RGBA32, name);
    for (auto& p : t->mutablePixels()) p = fill;
    return engine::AssetStore::Instance().Adopt(std::move(t));
  }
  // A sprite covering a whole new w x h texture, 100 texels per unit.
  static engine::Sprite* MakeSprite(const std::string& name, int w, int h) {
    engine::Texture* t = MakeTexture(w, h, {255, 255, 255, 255}, name);
    return engine::AssetStore::Instance().Adopt(std::make_unique<engine::Sprite>(
        engine::Ref<engine::Texture>(t), engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)),
        engine::Vector2{0.5f, 0.5f}, 100.0f, name));
  }

  luab::LuaState lua;
};

}  // namespace uikit_test
