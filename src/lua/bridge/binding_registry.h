// The list of binding functions that register host classes in a new Lua state.
//
// Each binding file registers itself at start-up:
//
//   HOST_LUA_BINDING(Image, luab::kBindEngineDeep) {
//     luab::Class<engine::Image, engine::Graphic>(L, "Image").Method(...);
//   }
//
// A class's base must be bound first, so every binding names a stage; stages run in
// increasing order, and bindings of one stage in the order of their names.
#pragma once

#include <string>

struct lua_State;

namespace luab {

using BindFunction = void (*)(lua_State* L);

// Stages: engine base classes, then what derives from them, then the host's classes.
inline constexpr int kBindEngineBase = 0;      // Object
inline constexpr int kBindEngineCore = 10;     // direct subclasses of Object: SceneObject, Component, assets
inline constexpr int kBindEngineDerived = 20;  // direct subclasses of Component: Behaviour, Transform, Renderer
inline constexpr int kBindEngineLeaf = 30;     // one deeper: UiRect, Graphic, Selectable, Camera
inline constexpr int kBindEngineDeep = 35;     // one deeper again: Image, Text, Button, BoxCollider2D
inline constexpr int kBindHostBase = 40;       // Manager, BaseView
inline constexpr int kBindHost = 50;           // managers, widgets, static classes
inline constexpr int kBindHostDerived = 60;

struct BindingRegistrar {
  BindingRegistrar(const char* name, int stage, BindFunction fn);
};

// Runs every registered binding in stage order; a binding that throws is logged and the
// others still run.
void RegisterAllBindings(lua_State* L);
// Names of the registered bindings, in the order they run.
std::string RegisteredBindingNames();

}  // namespace luab

#define HOST_LUA_BINDING(Name, Stage)                                                        \
  static void HostLuaBind_##Name(lua_State* L);                                              \
  static const ::luab::BindingRegistrar kHostLuaBindingRegistrar_##Name(#Name, Stage,        \
                                                                         &HostLuaBind_##Name); \
  static void HostLuaBind_##Name(lua_State* L)
